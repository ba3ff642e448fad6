"""The simplest correct plain program: fetch the catalogue's JSON and parse
it into one record per extension, keyed by name."""
import json
import sys
import time
import urllib.request

start = time.monotonic()
url = sys.argv[1] + "/api/v1/app/x/extension?app_revision=100&arch=amd64&limit=0&os=linux"
with urllib.request.urlopen(url) as answer:
    records = json.loads(answer.read())
extensions = {record["meta"]["baseName"]: record for record in records}
print("extensions: %d" % len(extensions))
print("seconds: %.4f" % (time.monotonic() - start))
