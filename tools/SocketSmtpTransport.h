// SPDX-License-Identifier: MIT
#pragma once

#include "owner/SmtpDialogue.h"

#include <chrono>
#include <optional>
#include <string>

namespace quil::tools {

// The SMTP exchange on a plain blocking-free POSIX socket for the headless tools: the same dialogue as
// the e-mail dialog, driven by poll() until it ends (every step has its timeout, so it always does).
class SocketSmtpTransport : public SmtpTransport
{
public:
    ~SocketSmtpTransport() override;

    // Runs the started dialogue to its end.
    void run(SmtpDialogue& dialogue);

    void connectTo(const SmtpAddress& address) override;
    void write(std::string_view bytes) override;
    void close() override;
    void startTimer(int milliseconds) override;
    void stopTimer() override;

private:
    struct Failure
    {
        int code;
        std::string text;
    };

    int m_fd = -1;
    bool m_connecting = false;
    std::string m_out;
    std::optional<Failure> m_failure;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
};

} // namespace quil::tools
