#!/usr/bin/env python3
"""Extensions catalogue server for tests, on 127.0.0.1.

Usage: catalogue_server.py CONFIG.json [--port N]

Prints "PORT <n>" once listening. CONFIG is read again on every request, so a
test can change the catalogue while the server runs. It holds:

  {"mode": "normal" | "silent" | "drip",
                                     # silent: accept, never answer;
                                     # drip: answer every request with one
                                     # byte every half second
   "raw_utf8": true,                 # optional: the records' text in UTF-8,
                                     # not as escapes
   "records_text": "...",            # optional: sent as it is in place of
                                     # the records (a broken answer)
   "extensions": [
     {"_id": "...", "meta": {...},   # the catalogue record, as served
      "file_id": "...", "archive_name": "X.zip",
      "entries": {"path/in/archive": "text content", ...},
      "checksum": "<sha512 hex>"     # optional: served instead of the real one
      "no_checksum": true,           # optional: the file record has none
      "truncate": true,              # optional: the download stops half-way
      "drip": true}],                # optional: the download comes one
                                     # byte every half second
   "release": {...},                 # served at /find (application updates)
   "files": {"name.ext": {"content": "text",   # served at /files/<name>
                          "truncate": true}}}  # as an attachment; truncate:
                                               # the connection closes half-way;
                                               # {"base64": "..."}: these bytes;
                                               # {"redirect": "/files/other"}:
                                               # a 302 to that address

Routes: GET /api/v1/app/<app>/extension (the records), GET
/api/v1/item/<id>/files (one file record), GET /api/v1/file/<id>/download
(the archive, a zip built from "entries"), GET /catalog/All/<rev>/<os> (a
catalogue page that lists the extensions with an Install button each, over
the application's web channel objects), GET /files/<name> (a file to save,
as a web page's download link gives). Each request line is appended to
CONFIG + ".log".
"""
import base64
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


CATALOGUE_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Extensions catalogue</title>
<style>
 body { font-family: sans-serif; margin: 16px; }
 body.dark { background: #202020; color: #e0e0e0; }
 .card { border: 1px solid #ccc; border-radius: 6px; padding: 10px; margin: 8px 0; }
 .card h3 { margin: 0 0 4px 0; }
 #notices div { padding: 4px; margin: 2px; background: #eef; }
</style></head>
<body>
<h2>Extensions catalogue</h2>
<div id="notices"></div>
<div id="list">%(cards)s</div>
<script>
var app = {
  $vuetify: { theme: { set dark(value) { document.body.className = value ? "dark" : ""; } } },
  states: {},
  search: function (text) {
    document.querySelectorAll(".card").forEach(function (card) {
      card.style.display = card.dataset.name.toLowerCase().indexOf(text.toLowerCase()) >= 0 ? "" : "none";
    });
    app.lastSearch = text;
  },
  setExtensionButtonState: function (name, state) {
    app.states[name] = state;
    var button = document.getElementById("install-" + name);
    if (button) { button.textContent = state; button.disabled = true; }
  },
  createNotice: function (text, time, state) {
    var notice = document.createElement("div");
    notice.textContent = (state ? state + ": " : "") + text;
    document.getElementById("notices").appendChild(notice);
  },
  install: function (name) {
    window.extensions_manager_model.downloadAndInstallExtensionByName(name, function (started) {
      app.lastInstall = [name, started];
    });
  }
};
</script>
</body></html>
"""

CARD = """<div class="card" data-name="%(name)s"><h3>%(name)s</h3><p>%(description)s</p>
<button id="install-%(name)s" onclick="app.install('%(name)s')">Install</button></div>"""


def catalogue_page(extensions):
    import html
    cards = []
    for extension in extensions:
        meta = extension.get("meta", {})
        cards.append(CARD % {"name": html.escape(meta.get("baseName", "")),
                             "description": html.escape(meta.get("description", ""))})
    return (CATALOGUE_PAGE % {"cards": "\n".join(cards)}).encode("utf-8")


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

    def send_body(self, body, content_type, status=200):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_json(self, value, status=200, ascii=True):
        self.send_body(json.dumps(value, ensure_ascii=ascii).encode("utf-8"), "application/json", status)

    def send_data(self, data, attachment=None, truncate=False):
        """Sends bytes as a file (to save as attachment, when given); with
        truncate, only the first half arrives before the connection closes."""
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if attachment:
            self.send_header("Content-Disposition", 'attachment; filename="%s"' % attachment)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if truncate:
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        self.wfile.write(data)

    def drip(self):
        """Announces 1,000 bytes and sends one every half second."""
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", "1000")
        self.end_headers()
        try:
            for _ in range(1000):
                self.wfile.write(b" ")
                self.wfile.flush()
                threading.Event().wait(0.5)
        except OSError:
            pass
        self.close_connection = True

    def do_GET(self):
        with open(self.config_path + ".log", "a", encoding="utf-8") as log:
            log.write(self.requestline + "\n")
        config = load(self.config_path)
        if config.get("mode") == "silent":
            threading.Event().wait(60)
            return
        if config.get("mode") == "drip":
            self.drip()
            return
        path = self.path.split("?", 1)[0]
        parts = [part for part in path.split("/") if part]
        extensions = config.get("extensions", [])
        if len(parts) == 5 and parts[:3] == ["api", "v1", "app"] and parts[4] == "extension":
            if "records_text" in config:
                self.send_body(config["records_text"].encode("utf-8"), "application/json")
                return
            records = []
            for extension in extensions:
                record = {"_id": extension["_id"], "meta": extension.get("meta", {}),
                          "name": extension.get("archive_name", ""), "folderId": "f", "size": 1}
                records.append(record)
            self.send_json(records, ascii=not config.get("raw_utf8", False))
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
                    if extension.get("drip"):
                        self.drip()
                        return
                    self.send_data(build_archive(extension), truncate=extension.get("truncate", False))
                    return
            self.send_json({"message": "no such file"}, 404)
            return
        if parts == ["find"]:
            # The application update server: the latest release.
            self.send_json(config.get("release", {}))
            return
        if len(parts) == 2 and parts[0] == "files" and parts[1] in config.get("files", {}):
            served = config["files"][parts[1]]
            if "redirect" in served:
                self.send_response(302)
                self.send_header("Location", served["redirect"])
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if "base64" in served:
                self.send_data(base64.b64decode(served["base64"]))
                return
            self.send_data(served.get("content", "").encode("utf-8"), attachment=parts[1],
                           truncate=served.get("truncate", False))
            return
        if len(parts) >= 2 and parts[0] == "catalog":
            self.send_body(catalogue_page(extensions), "text/html; charset=utf-8")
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
