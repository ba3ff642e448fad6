# Reader and writer whose answers have the wrong types, or raise.
class OddFileReader:
    def __init__(self, parent):
        self.parent = parent

    def description(self):
        return 5

    def fileType(self):
        return b"OddFile"

    def extensions(self):
        return ["Odd (*.odd)", 3, "Other (*.other)"]

    def canLoadFile(self, fileName):
        return 1

    def canLoadFileConfidence(self, fileName):
        return 1

    def load(self, properties):
        return 1


class OddFileWriter:
    def __init__(self, parent):
        self.parent = parent

    def description(self):
        return "Odd"

    def canWriteObject(self, obj):
        raise RuntimeError("canWriteObject raised")

    def extensions(self, obj):
        return ("Odd (*.odd)",)

    def write(self, properties):
        raise RuntimeError("write raised")
