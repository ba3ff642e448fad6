# Run at start-up: creates a text node in the scene through the core IO
# manager (a notes file read by the scripted reader) and saves it again
# through the IO manager (the scripted writer) to the file named by argv[1].
import os
import sys
import tempfile

app = _qTarnelCoreApplicationInstance
io = app.coreIOManager()
loaded = []
# The notes reader loads the text through the plain-text reader: both report
# the node.
io.connect("newFileLoaded(qTarnelIO::IOProperties)",
           lambda parameters: loaded.extend(i for i in parameters["nodeIDs"] if i not in loaded))

source = os.path.join(tempfile.mkdtemp(), "start-up.notes")
with open(source, "w", encoding="utf-8") as stream:
    stream.write("# notes\ncreated at start-up\n")
if not io.loadNodes("NotesFile", {"fileName": source}):
    raise RuntimeError("loading failed")
if len(loaded) != 1:
    raise RuntimeError("expected one new node, got %r" % (loaded,))
if not io.saveNodes("NotesFile", {"nodeID": loaded[0], "fileName": sys.argv[1]}):
    raise RuntimeError("saving failed")
print("saved", loaded[0])
