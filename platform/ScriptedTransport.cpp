// SPDX-License-Identifier: MIT
#include "platform/ScriptedTransport.h"

namespace quil {

// Plays back scripted network steps and logs each request in calls. Connecting, entering a folder
// and receiving each log first, then take one answer off the front of a shared queue, so answers
// must be queued in the order the steps run. Loading and opening a session return preset results
// and use up no answer.
NetTransport::LoadResult ScriptedTransport::load(NetScheme scheme)
{
    calls.push_back("load " + std::string(schemeName(scheme)));
    return loadResult;
}

bool ScriptedTransport::openSession()
{
    calls.emplace_back("open");
    return sessionOpens;
}

void ScriptedTransport::closeSession()
{
    calls.emplace_back("close");
}

ScriptedTransport::Answer ScriptedTransport::next()
{
    // An exhausted script yields an answered success and leaves the previous m_response in place.
    if (answers.empty()) {
        return {};
    }
    Answer answer = std::move(answers.front());
    answers.pop_front();
    m_response = answer.response;
    return answer;
}

NetStep ScriptedTransport::connect(const NetTarget& target, const std::string& url)
{
    (void)target;
    calls.push_back("connect " + url);
    const Answer answer = next();
    return {answer.error, answer.answered};
}

NetStep ScriptedTransport::enterFolder(const NetTarget& target, const std::string& url)
{
    (void)target;
    calls.push_back("folder " + url);
    const Answer answer = next();
    return {answer.error, answer.answered};
}

NetStep ScriptedTransport::receive(const NetTarget& target, const std::string& url, NetReceiver& receiver)
{
    (void)target;
    calls.push_back("receive " + url);
    const Answer answer = next();
    // An unanswered receive delivers neither head nor chunks.
    if (!answer.answered) {
        return {answer.error, false};
    }
    bool going = true;
    bool headSent = false;
    for (const std::string& chunk : answer.chunks) {
        // Empty chunks don't trigger the head: "" then "ab" gives the head, then one block "ab".
        if (chunk.empty()) {
            continue;
        }
        if (!headSent) {
            headSent = true;
            if (!receiver.head(answer.head)) {
                going = false;
                break;
            }
        }
        if (!receiver.block(toBytes(chunk))) {
            going = false;
            break;
        }
    }
    // A receiver's refusal outranks the scripted error.
    if (!going) {
        return {wininet::kOperationCancelled, true};
    }
    // A success without body bytes still delivers its head.
    if (answer.error == wininet::kNone && !headSent && !receiver.head(answer.head)) {
        return {wininet::kOperationCancelled, true};
    }
    return {answer.error, true};
}

std::string ScriptedTransport::lastResponse() const
{
    return m_response;
}

} // namespace quil
