// The browser version played in Debian's headless Chromium through playwright-core: the page
// loads cleanly, the built-in player's game matches the desktop's for the same seed, saves
// survive a reload, a click aims and drops. Usage: node tests/web/run.mjs BUILD_WEB_DIR
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";

const root = path.resolve(process.argv[2] || "build-web");
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const nativeGame = path.join(repo, process.env.BUILD || "build", "orbfuse");
const shots = path.join(root, "test-screenshots");
const cache = process.env.ORBFUSE_WEB_CACHE ||
  path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), ".cache"), "orbfuse-web");
const { chromium } = createRequire(path.join(cache, "node", "x.js"))("playwright-core");

// Browsers may live elsewhere than Debian's: a setting, else the first chromium on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error("no chromium on PATH (apt-get install chromium, or set CHROMIUM)");
}

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png" };
let server, base, browser;

before(async () => {
  server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(root, name === "/" ? "index.html" : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                         "Cache-Control": "no-store" });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  base = `http://127.0.0.1:${server.address().port}/`;
  fs.mkdirSync(shots, { recursive: true });
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--autoplay-policy=no-user-gesture-required", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A page of its own profile (fresh storage unless a context is handed in), with its console
// lines and errors kept.
async function open(query, context) {
  const ctx = context || (await browser.newContext({ viewport: { width: 540, height: 960 } }));
  const page = await ctx.newPage();
  const seen = { lines: [], errors: [] };
  page.on("console", (m) => {
    seen.lines.push(m.text());
    if (m.type() === "error") seen.errors.push(m.text());
  });
  page.on("pageerror", (e) => seen.errors.push(String(e)));
  await page.goto(base + query);
  return { ctx, page, seen };
}

// The summary the game writes to the console at the end of a run, as one JSON line.
async function summaryOf(page, seen, timeout) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const line = seen.lines.find((l) => l.startsWith("{") && l.includes('"frames":'));
    if (line) return JSON.parse(line);
    if (Date.now() > deadline) throw new Error("no summary; console said:\n" + seen.lines.join("\n"));
    await new Promise((r) => setTimeout(r, 200));
  }
}

// What depends on the machine and not on the game: left out of the comparison.
function played(summary) {
  const { wallSeconds, residentKB, ...rest } = summary;
  return rest;
}

function nativeSummary(args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "orbfuse-web-test-"));
  const file = path.join(dir, "summary.json");
  execFileSync(nativeGame, [...args, "--data-dir", path.join(dir, "data"), "--summary", file]);
  const summary = JSON.parse(fs.readFileSync(file, "utf8"));
  fs.rmSync(dir, { recursive: true, force: true });
  return summary;
}

// The files of the data folder as the page holds them, by name.
async function saves(page) {
  return page.evaluate(() => {
    const out = {};
    for (const name of FS.readdir("/save")) {
      const file = "/save/" + name;
      if (FS.isFile(FS.stat(file).mode)) out[name] = FS.readFile(file, { encoding: "utf8" });
    }
    return out;
  });
}

test("the page loads and draws with no console error", async () => {
  const { ctx, page, seen } = await open("?seed=2");
  await page.waitForFunction(() => document.getElementById("loading").style.display === "none",
                             null, { timeout: 60000 });
  await page.waitForTimeout(4000);
  await page.screenshot({ path: path.join(shots, "page.png") });
  assert.deepEqual(seen.errors, []);
  await ctx.close();
});

test("the built-in player's game in the page is the desktop's for the same seed", async () => {
  const args = ["--headless", "--bot", "--seed", "3", "--frames", "3000"];
  const { ctx, page, seen } = await open("?headless&bot&seed=3&frames=3000");
  const web = await summaryOf(page, seen, 240000);
  assert.deepEqual(played(web), played(nativeSummary(args)));
  assert.deepEqual(seen.errors, []);
  await ctx.close();
});

test("the board and the coins survive a reload", async () => {
  const { ctx, page, seen } = await open("?headless&bot&seed=6&frames=1500");
  const played1 = await summaryOf(page, seen, 240000);
  const before = await saves(page);
  assert.ok(played1.boardSpheres > 0, "the board is empty: nothing to carry over");
  seen.lines.length = 0;
  await page.goto(base + "?headless&frames=1");
  const reloaded = await summaryOf(page, seen, 120000);
  assert.equal(reloaded.restoredSpheres, played1.boardSpheres);
  const afterReload = await saves(page);
  const coins = (files) => Object.values(files).map((t) => /"coinNum"\s*:\s*(-?\d+)/.exec(t))
                                  .filter(Boolean).map((m) => Number(m[1]));
  assert.ok(coins(before).length > 0, "no coins in the saves: " + Object.keys(before));
  assert.deepEqual(coins(afterReload), coins(before));
  await ctx.close();
});

test("a click on the canvas aims and drops", async () => {
  // Without a touch nothing falls in this run; one press, drag and release drops one sphere.
  const { ctx, page, seen } = await open("?seed=7&frames=300");
  await page.waitForFunction(() => document.getElementById("loading").style.display === "none",
                             null, { timeout: 60000 });
  await page.waitForTimeout(3000);
  await page.mouse.move(270, 400);
  await page.mouse.down();
  await page.mouse.move(150, 400, { steps: 8 });
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(shots, "aiming.png") });
  await page.mouse.up();
  const summary = await summaryOf(page, seen, 120000);
  assert.equal(summary.drops, 1);
  assert.deepEqual(seen.errors, []);
  await ctx.close();
});

test("without WebGL 2 the page says so instead of loading the game", async () => {
  const bare = await chromium.launch({ executablePath: findChromium(),
                                       args: ["--disable-webgl2", "--disable-background-networking"] });
  try {
    const page = await bare.newPage();
    const asked = [];
    page.on("request", (r) => asked.push(new URL(r.url()).pathname));
    await page.goto(base);
    await page.waitForSelector("#message", { state: "visible", timeout: 20000 });
    assert.match(await page.textContent("#message"), /needs WebGL 2/);
    assert.ok(!asked.includes("/orbfuse.js"), "the game was loaded all the same");
  } finally {
    await bare.close();
  }
});
