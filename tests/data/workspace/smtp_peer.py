#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A real SMTP server for the line-up e-mail tests, on 127.0.0.1 only.

Prints "PORT <n>" once it listens, then one JSON line per connection when that connection ends:
{"helo": name, "mail_from": address, "rcpt": [[address, accepted], ...], "data": hex of the DATA
content, "quit": bool}. With --refuse-rcpt every recipient is refused with "550 no such user".
Ends when its standard input closes.
"""
import asyncio
import json
import sys

try:
    from aiosmtpd.smtp import SMTP
except ImportError:
    print("MISSING python3-aiosmtpd: install the Debian package python3-aiosmtpd", flush=True)
    sys.exit(3)


class Recorder:
    def __init__(self, refuse_rcpt):
        self.refuse_rcpt = refuse_rcpt

    async def handle_HELO(self, server, session, envelope, hostname):
        session.host_name = hostname
        session.record["helo"] = hostname
        return "250 peer"

    async def handle_MAIL(self, server, session, envelope, address, options):
        envelope.mail_from = address
        session.record["mail_from"] = address
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, options):
        if self.refuse_rcpt:
            session.record["rcpt"].append([address, False])
            return "550 no such user"
        envelope.rcpt_tos.append(address)
        session.record["rcpt"].append([address, True])
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        session.record["data"] = bytes(envelope.content).hex()
        return "250 Message accepted"

    async def handle_QUIT(self, server, session, envelope):
        session.record["quit"] = True
        return "221 Bye"


class RecordingSMTP(SMTP):
    def _create_session(self):
        session = super()._create_session()
        session.record = {"helo": None, "mail_from": None, "rcpt": [], "data": None, "quit": False}
        return session

    def connection_lost(self, error):
        if self.session is not None:
            print(json.dumps(self.session.record), flush=True)
        super().connection_lost(error)


async def main():
    refuse = "--refuse-rcpt" in sys.argv[1:]
    handler = Recorder(refuse)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: RecordingSMTP(handler, decode_data=False, hostname="peer"), "127.0.0.1", 0)
    print("PORT", server.sockets[0].getsockname()[1], flush=True)
    stdin_closed = loop.create_future()
    loop.add_reader(sys.stdin.fileno(), lambda: stdin_closed.done() or
                    (sys.stdin.buffer.read1(4096) or stdin_closed.set_result(None)))
    try:
        await asyncio.wait_for(stdin_closed, timeout=120)
    except asyncio.TimeoutError:
        pass
    server.close()


asyncio.run(main())
