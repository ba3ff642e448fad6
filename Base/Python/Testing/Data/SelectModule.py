# tarnel.util.selectModule against a stand-in for the application: a module
# the selector lists is selected; a loaded module the selector does not list
# (a testing or hidden module) is not, and the caller is told so instead of
# being answered as if it were shown.
import contextlib
import io

import tarnel
import tarnel.util


class Menu:
    def __init__(self, listed):
        self.listed = listed

    def moduleAction(self, name):
        return object() if name in self.listed else None


class Selector:
    def __init__(self, listed):
        self.menu = Menu(listed)
        self.selected = []

    def modulesMenu(self):
        return self.menu

    def selectModule(self, name):
        self.selected.append(name)


class Window:
    def __init__(self, selector):
        self.selector = selector

    def moduleSelector(self):
        return self.selector


class Modules:
    def module(self, name):
        return object() if name in ("Volumes", "MyTestingModule") else None


class App:
    def __init__(self, window):
        self.window = window

    def moduleManager(self):
        return Modules()

    def mainWindow(self):
        return self.window


selector = Selector(["Volumes"])
previous = getattr(tarnel, "app", None)
tarnel.app = App(Window(selector))
try:
    assert tarnel.util.selectModule("Volumes") is True
    assert selector.selected == ["Volumes"], selector.selected

    errors = io.StringIO()
    with contextlib.redirect_stderr(errors):
        shown = tarnel.util.selectModule("MyTestingModule")
    assert shown is False, shown
    assert "'MyTestingModule' is not shown" in errors.getvalue() and "does not list it" in errors.getvalue(), (
        errors.getvalue()
    )
    assert selector.selected == ["Volumes"], selector.selected

    try:
        tarnel.util.selectModule("NotLoaded")
    except ValueError as error:
        assert "NotLoaded" in str(error), error
    else:
        raise AssertionError("a module that is not loaded was reported as shown")
finally:
    tarnel.app = previous
print("select module ok")
