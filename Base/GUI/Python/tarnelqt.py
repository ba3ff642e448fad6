"""Start-up script of the windowed application's Python environment.

Run once in the interpreter's main module by the GUI Python manager when the
interpreter is up. It makes the application reachable as ``tarnel.app``,
adds the Qt classes of the application's libraries to ``tarnel``,
gives the application's scene as ``tarnel.ksdlScene``, creates the
namespaces ``tarnel.modules`` (module objects, scripted module instances and
widgets) and ``tarnel.moduleNames`` (module names by lower-case attribute),
leaves ``tarnel`` and the start-up helpers of ``tarnel.util`` in the main
module, and reports errors of Python code called back by Qt instead of
letting them end the application.
"""


def _tarnelqt_setup():
    import sys
    import types

    import __main__
    import tarnel

    app = getattr(__main__, "_qTarnelCoreApplicationInstance", None)
    tarnel.app = app
    # The Qt classes of the application's libraries: objects the application
    # hands out arrive as their own class.
    tarnel.importQtLibraries()
    for name, doc in (("modules", "Modules of the application, by lower-case name."),
                      ("moduleNames", "Module names, by lower-case name.")):
        # (Not hasattr: a name the package lacks imports the Python modules
        # of the classes it has not imported yet.)
        if name not in vars(tarnel):
            setattr(tarnel, name, types.ModuleType("tarnel." + name, doc))
        sys.modules.setdefault("tarnel." + name, getattr(tarnel, name))
    # (tarnel.ksdlScene, the application's scene, is asked for on first use:
    # the first VTK object handed to Python imports the wrapped classes.)

    # An error in Python code that Qt calls back (a slot, a timer, an event
    # handler) is reported with its traceback; without a hook of its own the
    # Qt bindings would end the application on the spot, losing the user's
    # unsaved work.
    def reportUnhandledException(kind, value, trace):
        import traceback

        sys.stderr.write("".join(traceback.format_exception(kind, value, trace)))
        sys.stderr.flush()

    if sys.excepthook is sys.__excepthook__:
        sys.excepthook = reportUnhandledException
    return tarnel


tarnel = _tarnelqt_setup()
del _tarnelqt_setup
from tarnel.util import loadTarnelRCFile, getTarnelRCFileName  # noqa: E402
