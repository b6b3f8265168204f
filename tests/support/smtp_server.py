#!/usr/bin/python3
# A local SMTP server for the statements' e-mail tests, on 127.0.0.1 and a free port, which it
# prints on its first line of output. Each message received goes to <pasta>/<n>/, decoded:
#   envelope.txt  sender, recipients, the connection's number, "tls" or "plain",
#                 "login" or "anonymous"
#   subject.txt, from.txt, to.txt, body.txt, headers.txt (as received), attachment.txt (its file
#   name) and attachment.bin (its bytes)
#   smtp_server.py servir <pasta> [--recusa ADDR]... [--derruba ADDR]... [--login USER SENHA]
#                         [--recusa-mensagem ADDR]... [--so-login] [--tls]
#     --recusa: RCPT of ADDR answered 550; --recusa-mensagem: the message to ADDR refused at its end; --derruba: the connection closed at RCPT of ADDR;
#     --login: AUTH required with that user and password; --so-login: AUTH LOGIN only; --tls: STARTTLS offered and required,
#     with a certificate made here for 127.0.0.1 (<pasta>/cert.pem, its own authority)
#   smtp_server.py ler <arquivo.eml> <pasta>   decodes one message file the same way
import asyncio
import email
import logging
import email.policy
import os
import ssl
import subprocess
import sys
import warnings


def decode(content, folder, envelope_lines=()):
    os.makedirs(folder, exist_ok=True)

    def put(name, text):
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="") as f:
            f.write(text)

    message = email.message_from_bytes(content, policy=email.policy.default)
    put("envelope.txt", "\n".join(envelope_lines) + "\n")
    put("headers.txt", content.split(b"\r\n\r\n", 1)[0].decode("ascii", "replace"))
    put("subject.txt", str(message["subject"]))
    put("from.txt", str(message["from"]))
    put("to.txt", str(message["to"]))
    body = message.get_body(("plain",))
    put("body.txt", body.get_content().replace("\r\n", "\n") if body else "")
    for part in message.iter_attachments():
        put("attachment.txt", part.get_content_type() + "\n" + (part.get_filename() or "") + "\n")
        with open(os.path.join(folder, "attachment.bin"), "wb") as f:
            f.write(part.get_content())


def serve(folder, refuse, refuse_data, drop, login, login_only, tls):
    from aiosmtpd.smtp import SMTP, AuthResult

    logging.getLogger("mail.log").setLevel(logging.CRITICAL)  # a client's refusal is no news here
    warnings.simplefilter("ignore")  # login without TLS is what one test wants

    count = {"messages": 0, "connections": 0}

    class Handler:
        async def handle_EHLO(self, server, session, envelope, hostname, responses):
            if not hasattr(session, "number"):
                count["connections"] += 1
                session.number = count["connections"]
            session.host_name = hostname
            return responses

        async def handle_RCPT(self, server, session, envelope, address, options):
            if address in drop:
                server.transport.close()
                return "421 4.3.0 Encerrando"
            if address in refuse:
                return "550 5.1.1 Caixa postal inexistente: " + address
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            if any(a in refuse_data for a in envelope.rcpt_tos):
                return "554 5.7.1 Mensagem rejeitada pelo filtro"
            count["messages"] += 1
            decode(envelope.original_content or envelope.content,
                   os.path.join(folder, str(count["messages"])),
                   [envelope.mail_from, ",".join(envelope.rcpt_tos),
                    str(getattr(session, "number", 0)), "tls" if session.ssl else "plain",
                    "login" if session.authenticated else "anonymous"])
            return "250 Mensagem aceita"

    def authenticator(server, session, envelope, mechanism, data):
        ok = login is not None and data.login.decode() == login[0] and data.password.decode() == login[1]
        return AuthResult(success=ok, handled=False)

    context = None
    if tls:
        cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                        "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                        "-addext", "subjectAltName=IP:127.0.0.1"],
                       check=True, capture_output=True)
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)

    def factory():
        return SMTP(Handler(), hostname="teste.local", tls_context=context, require_starttls=tls,
                    auth_required=login is not None, auth_require_tls=tls,
                    auth_exclude_mechanism=["PLAIN"] if login_only else None,
                    authenticator=authenticator if login else None)

    async def main():
        server = await asyncio.get_running_loop().create_server(factory, "127.0.0.1", 0)
        print(server.sockets[0].getsockname()[1], flush=True)
        await server.serve_forever()

    asyncio.run(main())


def arguments():
    if sys.argv[1] == "ler":
        with open(sys.argv[2], "rb") as f:
            decode(f.read(), sys.argv[3])
        return
    folder, refuse, refuse_data, drop = sys.argv[2], [], [], []
    login, login_only, tls = None, False, False
    rest = sys.argv[3:]
    while rest:
        option = rest.pop(0)
        if option == "--recusa":
            refuse.append(rest.pop(0))
        elif option == "--recusa-mensagem":
            refuse_data.append(rest.pop(0))
        elif option == "--derruba":
            drop.append(rest.pop(0))
        elif option == "--login":
            login = (rest.pop(0), rest.pop(0))
        elif option == "--so-login":
            login_only = True
        elif option == "--tls":
            tls = True
    serve(folder, refuse, refuse_data, drop, login, login_only, tls)


arguments()
