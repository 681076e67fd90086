#include "engine/device/JavaBridge.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Shared.h"
#include "engine/device/JavaStandInObject.h"
#include "engine/run/Runtime.h"

namespace engine {

std::string JavaCall::ToString() const {
    std::string out;
    if (kind == JavaCallKind::New) {
        out = "new " + className;
    } else {
        out = object.empty() ? className : object;
        out += ".";
        out += member;
    }
    // Field reads carry no parentheses, so a call without arguments still looks different: "A.b()
    // -> 1" against "A.b -> 1".
    if (kind != JavaCallKind::GetStatic && kind != JavaCallKind::GetField) {
        out += "(";
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i)
                out += ", ";
            out += args[i];
        }
        out += ")";
    }
    out += " -> ";
    out += result;
    if (times > 1)
        out += " (x" + std::to_string(times) + ")";
    return out;
}

JavaBridge::JavaBridge(Runtime& runtime) : runtime_(runtime) {}

JavaBridge& JavaBridge::Instance() {
    return Runtime::Current().Get<JavaBridge>();
}

JavaBridge* JavaBridge::CurrentOrNull() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? &rt->Get<JavaBridge>() : nullptr;
}

void JavaBridge::RegisterClass(Shared<JavaStandInClass> standIn) {
    if (!standIn)
        return;
    std::string name = standIn->name();
    classes_[std::move(name)] = std::move(standIn);
}

void JavaBridge::UnregisterClass(std::string_view name) {
    if (auto it = classes_.find(name); it != classes_.end())
        classes_.erase(it);
}

JavaStandInClass* JavaBridge::FindClass(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

void JavaBridge::Number(const JavaValue& value) {
    // Id 0 means not numbered yet. Ids start at 1, and an object keeps its first one however often
    // it passes through the bridge.
    if (auto object = value.AsObject(); object && object->id_ == 0)
        object->id_ = ++nextObjectId_;
}

namespace {

// Runs a stand-in; what it threw, if anything, goes to failure.
template <class Fn>
std::optional<JavaValue> Answer(Fn&& answer, std::string& failure) {
    try {
        return answer();
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown error";
    }
    return std::nullopt;
}

}  // namespace

void JavaBridge::ReportUnanswered(const JavaCall& call, const std::string& failure) {
    const std::string what =
        (call.object.empty() ? call.className : call.object) + "." + call.member;
    // An exception is logged as an error. A missing object, class or member is only a warning.
    if (!failure.empty()) {
        runtime_.log().Write(LogLevel::Error, "Android call " + what + " failed: " + failure);
        return;
    }
    std::string why;
    // "null" is the label DescribeTarget gives a call without a target. It has to be tested before
    // the class lookup, since such a call has no class name.
    if (call.object == "null") {
        why = "called on a null object";
    } else if (call.object.empty() && !FindClass(call.className)) {
        why = "class " + call.className + " is not available on this device";
    } else {
        why = "no such " + std::string(call.kind == JavaCallKind::New ? "constructor" : "member");
    }
    runtime_.log().Write(LogLevel::Warning,
                         "Android call " + what + ": " + why + "; answered with null");
}

template <class Fn>
JavaValue JavaBridge::Dispatch(JavaCall call, JavaArgs args, Fn&& answer) {
    for (const JavaValue& arg : args) {
        Number(arg);
        call.args.push_back(arg.ToText());
    }
    // Recorded before the stand-in runs, so calls it makes in turn come after this one.
    const std::uint64_t sequence = nextSequence_++;
    ++totalCalls_;
    // Copied rather than moved, because ReportUnanswered below still needs the call.
    calls_.push_back(call);
    while (calls_.size() > maxRecordedCalls)
        calls_.pop_front();

    std::string failure;
    const std::optional<JavaValue> result = Answer(answer, failure);
    if (!result)
        ReportUnanswered(call, failure);
    // The caller gets a null value for an unanswered call, and the answered flag tells it from a
    // real null answer.
    JavaValue value = result.value_or(JavaValue());
    Number(value);

    // Nested calls may have pushed records after this one, and old ones may have been dropped.
    const std::uint64_t oldest = nextSequence_ - calls_.size();
    // The records carry consecutive numbers ending at nextSequence_ - 1. With nextSequence_ at 12
    // and 5 records the oldest is 7, so call 9 sits at index 2, while call 6 has been dropped and
    // has nowhere to put its result.
    if (sequence >= oldest) {
        JavaCall& recorded = calls_[static_cast<std::size_t>(sequence - oldest)];
        recorded.result = value.ToText();
        recorded.answered = result.has_value();
    }
    return value;
}

JavaValue JavaBridge::New(std::string_view className, JavaArgs args) {
    JavaCall call;
    call.kind = JavaCallKind::New;
    call.className = std::string(className);
    call.member = "<init>";
    JavaStandInClass* standIn = FindClass(className);
    // A missing class is left to the function instead of returning early, so the attempt is still
    // recorded and reported.
    return Dispatch(std::move(call), args, [&]() -> std::optional<JavaValue> {
        if (!standIn)
            return std::nullopt;
        auto made = standIn->New(args);
        if (!made)
            return std::nullopt;
        return JavaValue(std::move(*made));
    });
}

JavaValue JavaBridge::CallStatic(std::string_view className, std::string_view method,
                                 JavaArgs args) {
    JavaCall call;
    call.kind = JavaCallKind::CallStatic;
    call.className = std::string(className);
    call.member = std::string(method);
    JavaStandInClass* standIn = FindClass(className);
    return Dispatch(std::move(call), args, [&]() -> std::optional<JavaValue> {
        if (!standIn)
            return std::nullopt;
        return standIn->CallStatic(method, args);
    });
}

JavaValue JavaBridge::GetStatic(std::string_view className, std::string_view field) {
    JavaCall call;
    call.kind = JavaCallKind::GetStatic;
    call.className = std::string(className);
    call.member = std::string(field);
    JavaStandInClass* standIn = FindClass(className);
    return Dispatch(std::move(call), {}, [&]() -> std::optional<JavaValue> {
        if (!standIn)
            return std::nullopt;
        return standIn->GetStatic(field);
    });
}

void JavaBridge::DescribeTarget(JavaCall& call, const Shared<JavaStandInObject>& target) {
    if (!target) {
        call.object = "null";
        return;
    }
    Number(JavaValue(target));
    call.className = target->className();
    call.object = target->Label();
}

JavaValue JavaBridge::Call(const Shared<JavaStandInObject>& target, std::string_view method,
                           JavaArgs args) {
    return CallWith(target, method, args, false);
}

JavaValue JavaBridge::CallWith(const Shared<JavaStandInObject>& target, std::string_view method,
                               JavaArgs args, bool polled) {
    JavaCall call;
    call.kind = JavaCallKind::Call;
    call.member = std::string(method);
    call.polled = polled;
    DescribeTarget(call, target);
    const std::uint64_t recordsBefore = nextSequence_;
    JavaValue value = Dispatch(std::move(call), args, [&]() -> std::optional<JavaValue> {
        if (!target)
            return std::nullopt;
        return target->Call(method, args);
    });
    if (polled)
        RememberPoll(target.get(), value, nextSequence_ == recordsBefore + 1);
    return value;
}

void JavaBridge::RememberPoll(const JavaStandInObject* target, const JavaValue& answer,
                              bool recordedLast) {
    // When other records follow the poll, 0 is stored so that the next poll does not count as a
    // repeat of it.
    lastPollTarget_ = recordedLast && target ? target->id_ : 0;
    lastPollAnswer_ = recordedLast ? answer : JavaValue();
}

JavaValue JavaBridge::Poll(const Shared<JavaStandInObject>& target, std::string_view method) {
    const JavaCall* last = calls_.empty() ? nullptr : &calls_.back();
    const bool again = target && last && last->polled && last->answered &&
                       lastPollTarget_ == target->id_ && last->member == method;
    if (!again)
        return CallWith(target, method, {}, true);

    const std::uint64_t recordsBefore = nextSequence_;
    ++totalCalls_;
    std::string failure;
    const std::optional<JavaValue> result =
        Answer([&] { return target->Call(method, {}); }, failure);
    if (result && nextSequence_ == recordsBefore && *result == lastPollAnswer_) {
        ++calls_.back().times;
        return *result;
    }

    // A new answer, a failure, or calls the stand-in made in turn: a record of its own, placed
    // before the records of those calls.
    JavaCall call;
    call.kind = JavaCallKind::Call;
    call.member = std::string(method);
    call.polled = true;
    DescribeTarget(call, target);
    if (!result)
        ReportUnanswered(call, failure);
    JavaValue value = result.value_or(JavaValue());
    Number(value);
    call.result = value.ToText();
    call.answered = result.has_value();
    const std::uint64_t nested =
        std::min<std::uint64_t>(nextSequence_ - recordsBefore, calls_.size());
    calls_.insert(calls_.end() - static_cast<std::ptrdiff_t>(nested), std::move(call));
    ++nextSequence_;
    while (calls_.size() > maxRecordedCalls)
        calls_.pop_front();
    RememberPoll(target.get(), value, nested == 0);
    return value;
}

JavaValue JavaBridge::GetField(const Shared<JavaStandInObject>& target, std::string_view field) {
    JavaCall call;
    call.kind = JavaCallKind::GetField;
    call.member = std::string(field);
    DescribeTarget(call, target);
    return Dispatch(std::move(call), {}, [&]() -> std::optional<JavaValue> {
        if (!target)
            return std::nullopt;
        return target->GetField(field);
    });
}

// One line per record, oldest first. Calls beyond maxRecordedCalls are gone, and folded polls
// share a line.
std::vector<std::string> JavaBridge::CallTexts() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const JavaCall& call : calls_)
        out.push_back(call.ToString());
    return out;
}

// Only logs the mismatch; the value is neither converted nor replaced here.
void JavaBridge::ReportResultType(std::string_view className, std::string_view member,
                                  JavaType wanted, const JavaValue& got) {
    runtime_.log().Write(LogLevel::Warning,
                         "Android call " + std::string(className) + "." + std::string(member) +
                             " answered " + std::string(JavaTypeName(got.type())) + " (" +
                             got.ToText() + ") where " + std::string(JavaTypeName(wanted)) +
                             " was expected; using the default");
}

}  // namespace engine
