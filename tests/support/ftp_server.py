#!/usr/bin/env python3
# A local FTP server for the update check's tests, on 127.0.0.1 and a free port, which it prints
# on its first line of output.
#   ftp_server.py servidor <pasta> <usuário> <senha>   serves the folder to that user, read only
#   ftp_server.py mudo                                 accepts connections and never answers
import socket
import sys


def main():
    if sys.argv[1] == "mudo":
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        s.listen(8)
        print(s.getsockname()[1], flush=True)
        held = []
        while True:
            connection, _ = s.accept()
            held.append(connection)  # kept open, never a word
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer

    root, user, password = sys.argv[2:5]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elr")
    handler = FTPHandler
    handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    server.serve_forever()


main()
