#!/usr/bin/env python3
"""Extensions catalogue server for tests, on 127.0.0.1.

Usage: catalogue_server.py CONFIG.json [--port N]

Prints "PORT <n>" once listening. CONFIG is read again on every request, so a
test can change the catalogue while the server runs. It holds:

  {"mode": "normal" | "silent",      # silent: accept, never answer
   "extensions": [
     {"_id": "...", "meta": {...},   # the catalogue record, as served
      "file_id": "...", "archive_name": "X.zip",
      "entries": {"path/in/archive": "text content", ...},
      "checksum": "<sha512 hex>"     # optional: served instead of the real one
      "no_checksum": true,           # optional: the file record has none
      "truncate": true}]}            # optional: the download stops half-way

Routes: GET /api/v1/app/<app>/extension (the records), GET
/api/v1/item/<id>/files (one file record), GET /api/v1/file/<id>/download
(the archive, a zip built from "entries"). Each request line is appended to
CONFIG + ".log".
"""
import hashlib
import http.server
import io
import json
import sys
import threading
import zipfile


def load(path):
    with open(path, encoding="utf-8") as handle:
        return json.load(handle)


def build_archive(extension):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, content in extension.get("entries", {}).items():
            info = zipfile.ZipInfo(name)
            info.external_attr = 0o644 << 16
            if name.endswith("/"):
                info.external_attr = (0o40755 << 16) | 0x10
            archive.writestr(info, content)
    return buffer.getvalue()


class Handler(http.server.BaseHTTPRequestHandler):
    config_path = ""

    def log_message(self, *args):
        pass

    def send_json(self, value, status=200):
        body = json.dumps(value).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with open(self.config_path + ".log", "a", encoding="utf-8") as log:
            log.write(self.requestline + "\n")
        config = load(self.config_path)
        if config.get("mode") == "silent":
            threading.Event().wait(60)
            return
        path = self.path.split("?", 1)[0]
        parts = [part for part in path.split("/") if part]
        extensions = config.get("extensions", [])
        if len(parts) == 5 and parts[:3] == ["api", "v1", "app"] and parts[4] == "extension":
            records = []
            for extension in extensions:
                record = {"_id": extension["_id"], "meta": extension.get("meta", {}),
                          "name": extension.get("archive_name", ""), "folderId": "f", "size": 1}
                records.append(record)
            self.send_json(records)
            return
        if len(parts) == 5 and parts[:3] == ["api", "v1", "item"] and parts[4] == "files":
            for extension in extensions:
                if extension["_id"] == parts[3]:
                    data = build_archive(extension)
                    record = {"_id": extension["file_id"], "name": extension["archive_name"], "size": len(data)}
                    if not extension.get("no_checksum"):
                        record["sha512"] = extension.get("checksum", hashlib.sha512(data).hexdigest())
                    self.send_json([record])
                    return
            self.send_json({"message": "no such item"}, 404)
            return
        if len(parts) == 5 and parts[:3] == ["api", "v1", "file"] and parts[4] == "download":
            for extension in extensions:
                if extension.get("file_id") == parts[3]:
                    data = build_archive(extension)
                    self.send_response(200)
                    self.send_header("Content-Type", "application/octet-stream")
                    self.send_header("Content-Length", str(len(data)))
                    self.end_headers()
                    if extension.get("truncate"):
                        self.wfile.write(data[: len(data) // 2])
                        self.wfile.flush()
                        self.close_connection = True
                        return
                    self.wfile.write(data)
                    return
            self.send_json({"message": "no such file"}, 404)
            return
        self.send_json({"message": "unknown resource"}, 404)


def main():
    Handler.config_path = sys.argv[1]
    port = 0
    if "--port" in sys.argv:
        port = int(sys.argv[sys.argv.index("--port") + 1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.daemon_threads = True
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
