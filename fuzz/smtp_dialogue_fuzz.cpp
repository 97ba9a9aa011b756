// SPDX-License-Identifier: MIT
// The SMTP exchange driven by arbitrary server bytes: replies in any split, silences and closes.
// Input: chunks, each led by a byte b: 0xFE a timeout, 0xFD a closed connection, otherwise the next
// (b % 64) + 1 bytes arrive from the server.
#include "owner/SmtpDialogue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

class NullTransport : public quil::SmtpTransport
{
public:
    void connectTo(const quil::SmtpAddress&) override
    {
        open = true;
    }
    void write(std::string_view bytes) override
    {
        written += bytes.size();
    }
    void close() override
    {
        open = false;
    }
    void startTimer(int) override
    {
    }
    void stopTimer() override
    {
    }
    bool open = false;
    std::size_t written = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NullTransport transport;
    quil::SmtpDialogue dialogue(transport);
    int finished = 0;
    dialogue.onFinished = [&finished](quil::SmtpOutcome) { ++finished; };
    dialogue.onStatus = [](const std::string& line) {
        // What we send is traced, never the message (the server's own replies may say anything).
        if (line.starts_with("> ") && line.find("Password") != std::string::npos) {
            std::abort();
        }
    };
    const std::string message = "Password:secret\r\n.\r\n";
    if (!dialogue.start("127.0.0.1:2525", {"a@b", {"c@d", "a@b"}, message})) {
        std::abort();
    }
    dialogue.connected();
    std::size_t at = 0;
    while (at < size && dialogue.busy()) {
        const std::uint8_t lead = data[at++];
        if (lead == 0xFE) {
            dialogue.timedOut();
        } else if (lead == 0xFD) {
            dialogue.failed(quil::kSmtpConnectionClosed, "closed");
        } else {
            const std::size_t n = std::min<std::size_t>(lead % 64 + 1, size - at);
            dialogue.received(std::string_view(reinterpret_cast<const char*>(data + at), n));
            at += n;
        }
    }
    // Every step has a timeout: the exchange always ends.
    for (int i = 0; i < 4 && dialogue.busy(); ++i) {
        dialogue.timedOut();
    }
    if (dialogue.busy() || finished != 1 || transport.open) {
        std::abort();
    }
    return 0;
}
