# A reader whose module name already ends with the suffix; it only names its
# files, so the confidence is the base reader's.
class BarFileReader:
    def __init__(self, parent):
        self.parent = parent

    def extensions(self):
        return ["Bar (*.bar)"]
