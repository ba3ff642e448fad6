# A scripted module's reader and writer of ".notes" files: a "# notes" header
# line, then the text. The text itself is held by a text node; the text is
# handed to and taken from the application's plain-text reader and writer.
import os
import tempfile

HEADER = "# notes\n"


def _ioManager():
    import __main__
    return __main__._qTarnelCoreApplicationInstance.coreIOManager()


class NotesFileReader:
    def __init__(self, parent):
        self.parent = parent

    def description(self):
        return "Notes"

    def fileType(self):
        return "NotesFile"

    def extensions(self):
        return ["Notes (*.notes)"]

    def canLoadFile(self, fileName):
        with open(fileName, encoding="utf-8") as stream:
            return stream.readline() == HEADER

    def load(self, properties):
        with open(properties["fileName"], encoding="utf-8") as stream:
            content = stream.read()
        if not content.startswith(HEADER):
            raise ValueError("not a notes file: %r" % properties["fileName"])
        loaded = []
        io = _ioManager()
        collect = lambda parameters: loaded.extend(parameters["nodeIDs"])
        io.connect("newFileLoaded(qTarnelIO::IOProperties)", collect)
        with tempfile.TemporaryDirectory() as folder:
            name = os.path.splitext(os.path.basename(properties["fileName"]))[0]
            textFile = os.path.join(folder, name + ".txt")
            with open(textFile, "w", encoding="utf-8") as stream:
                stream.write(content[len(HEADER):])
            success = io.loadNodes("TextFile", {"fileName": textFile})
        io.disconnect("newFileLoaded(qTarnelIO::IOProperties)", collect)
        self.parent.loadedNodes = loaded
        return bool(success and loaded)


class NotesFileWriter:
    def __init__(self, parent):
        self.parent = parent

    def description(self):
        return "Notes"

    def fileType(self):
        return "NotesFile"

    def canWriteObject(self, obj):
        return obj is not None and obj.GetClassName() == "vtkKSDLTextNode"

    def canWriteObjectConfidence(self, obj):
        # Preferred over the plain-text writer for text nodes.
        return 0.6 if self.canWriteObject(obj) else 0.0

    def extensions(self, obj):
        return ["Notes (*.notes)"]

    def write(self, properties):
        with tempfile.TemporaryDirectory() as folder:
            textFile = os.path.join(folder, "node.txt")
            if not _ioManager().saveNodes("TextFile", {"nodeID": properties["nodeID"], "fileName": textFile}):
                return False
            with open(textFile, encoding="utf-8") as stream:
                text = stream.read()
        with open(properties["fileName"], "w", encoding="utf-8") as stream:
            stream.write(HEADER + text)
        self.parent.writtenNodes = [properties["nodeID"]]
        return True
