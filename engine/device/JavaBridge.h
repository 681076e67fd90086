#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Shared.h"
#include "engine/device/JavaStandInClass.h"
#include "engine/device/JavaValue.h"

namespace engine {

class Runtime;

enum class JavaCallKind { New, CallStatic, GetStatic, Call, GetField };

// One call across the bridge, as text, so tests can compare whole sequences.
struct JavaCall {
    JavaCallKind kind = JavaCallKind::Call;
    std::string className;
    std::string member;             // method or field name; "<init>" for new
    std::string object;             // Class#id of the receiver of an instance call, else empty
    std::vector<std::string> args;  // JavaValue::ToText of each argument
    std::string result = "null";    // JavaValue::ToText of the result
    bool answered = false;          // false when no stand-in knew the class or member
    bool polled = false;            // made through Poll
    std::uint64_t times = 1;        // a poll asked again with the same answer counts up here

    // e.g. "new android.content.Intent() -> android.content.Intent#1",
    // "android.content.Intent.ACTION_VIEW -> android.intent.action.VIEW",
    // "android.content.Intent#1.setAction(android.intent.action.VIEW) -> null"; a poll asked
    // more than once ends in " (x120)".
    std::string ToString() const;
};

// The bridge to Android-style classes. On a phone it would reach the Java side; on the desktop
// the classes are stand-ins that services register, and every call is recorded in order. A call
// to a class or member nobody registered gives a log line and a null result; nothing throws
// across the bridge.
//
// Game and service code reaches it through the JavaClass and JavaObject handles.
class JavaBridge {
public:
    explicit JavaBridge(Runtime& runtime);
    static JavaBridge& Instance();
    // The current runtime's bridge, or null outside any runtime.
    static JavaBridge* CurrentOrNull();

    // Replaces a stand-in registered earlier under the same name.
    void RegisterClass(Shared<JavaStandInClass> standIn);
    void UnregisterClass(std::string_view name);
    JavaStandInClass* FindClass(std::string_view name) const;

    JavaValue New(std::string_view className, JavaArgs args);
    JavaValue CallStatic(std::string_view className, std::string_view method, JavaArgs args);
    JavaValue GetStatic(std::string_view className, std::string_view field);
    JavaValue Call(const Shared<JavaStandInObject>& target, std::string_view method, JavaArgs args);
    JavaValue GetField(const Shared<JavaStandInObject>& target, std::string_view field);
    // An instance call without arguments that is made over and over, such as a readiness
    // question asked every frame: answered as Call, but while the answer stays the same the
    // record of the first ask only counts the asks up, so the bridge's bookkeeping allocates
    // nothing for them.
    JavaValue Poll(const Shared<JavaStandInObject>& target, std::string_view method);

    // The most recent calls, oldest first: at most maxRecordedCalls are kept, so a long run
    // that keeps calling does not grow without end. A record holds the call's arguments as
    // text (an analytics report is a few hundred bytes), so the bound is what a look at the
    // latest calls needs, reached early in a run rather than after hours of creeping memory.
    const std::deque<JavaCall>& calls() const { return calls_; }
    std::vector<std::string> CallTexts() const;
    void ClearCalls() { calls_.clear(); }
    // Every call made, the repeated asks of a poll included.
    std::uint64_t totalCalls() const { return totalCalls_; }
    std::size_t maxRecordedCalls = 256;

    // Logs a result that came back as another type than the caller asked for.
    void ReportResultType(std::string_view className, std::string_view member, JavaType wanted,
                          const JavaValue& got);

private:
    template <class Fn>
    JavaValue Dispatch(JavaCall call, JavaArgs args, Fn&& answer);
    JavaValue CallWith(const Shared<JavaStandInObject>& target, std::string_view method,
                       JavaArgs args, bool polled);
    void RememberPoll(const JavaStandInObject* target, const JavaValue& answer, bool recordedLast);
    // Logs a call whose stand-in failed or did not know it.
    void ReportUnanswered(const JavaCall& call, const std::string& failure);
    void Number(const JavaValue& value);
    // Fills in the class and object label of an instance call or field read on target.
    void DescribeTarget(JavaCall& call, const Shared<JavaStandInObject>& target);

    Runtime& runtime_;
    std::map<std::string, Shared<JavaStandInClass>, std::less<>> classes_;
    std::deque<JavaCall> calls_;
    std::uint64_t nextSequence_ = 0;  // one per record
    std::uint64_t totalCalls_ = 0;
    int nextObjectId_ = 0;
    // Whom the last record asked and what it answered, when that record is a poll (else 0).
    int lastPollTarget_ = 0;
    JavaValue lastPollAnswer_;
};

}  // namespace engine
