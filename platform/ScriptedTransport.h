// SPDX-License-Identifier: MIT
#pragma once

#include "platform/NetTransport.h"

#include <deque>
#include <string>
#include <vector>

namespace quil {

// A NetTransport that plays back a script, for tests and fuzzing of what lies above the network: each
// connect, folder change and receive takes the next answer (none left: success without a body).
class ScriptedTransport final : public NetTransport
{
public:
    struct Answer
    {
        // The step's outcome; a receive with an error still delivers its head and chunks first.
        int error = wininet::kNone;
        bool answered = true;
        NetHead head;
        std::vector<std::string> chunks;
        // The server's last response after the step.
        std::string response;
    };

    LoadResult loadResult = LoadResult::ok;
    bool sessionOpens = true;
    std::deque<Answer> answers;
    // What was asked, in order: "load http", "open", "connect <url>", "folder <url>", "receive <url>",
    // "close".
    std::vector<std::string> calls;

    LoadResult load(NetScheme scheme) override;
    bool openSession() override;
    void closeSession() override;
    NetStep connect(const NetTarget& target, const std::string& url) override;
    NetStep enterFolder(const NetTarget& target, const std::string& url) override;
    NetStep receive(const NetTarget& target, const std::string& url, NetReceiver& receiver) override;
    std::string lastResponse() const override;

private:
    Answer next();
    std::string m_response;
};

} // namespace quil
