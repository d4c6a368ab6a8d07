#!/usr/bin/python3
"""Sends one command to the input module of the running weston (see
weston_input.c for the commands) and prints its answer; exits 1 on an error.
Usage: weston_input.py COMMAND [ARG...], e.g. weston_input.py click 120 340"""
import os
import socket
import sys

path = os.path.join(os.environ["XDG_RUNTIME_DIR"], "korvanel-e2e-input")
with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
    s.settimeout(10)
    s.connect(path)
    s.sendall((" ".join(sys.argv[1:]) + "\n").encode())
    answer = b""
    while True:
        chunk = s.recv(65536)
        if not chunk:
            break
        answer += chunk
head, _, body = answer.decode(errors="replace").partition("\n")
if head != "ok":
    print(head or "error: no answer", file=sys.stderr)
    sys.exit(1)
sys.stdout.write(body)
