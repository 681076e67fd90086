#pragma once

// The two table-driven rules of progression: how many fusions a level needs (LevelData) and
// what a sphere number is worth (ScoreData).
class TableManager {
public:
    static TableManager& Instance();

    // Fusions needed to leave `level`; a level beyond the table's last needs as many as the last.
    // A level the table lacks (0, a gap) uses the nearest level it has, with a log line; an empty
    // table gives 2147483647 (no level-ups), and a threshold below 1 counts as 1 so that a
    // level-up can never follow another without a fusion.
    static int GetUpgradeExp(int level);
    // The ScoreData value of a sphere number; 0, with a log line, for a number without a row.
    static int GetFuseScore(int num);
};
