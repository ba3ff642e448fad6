"""Helpers for markups in Python, imported by the Markups module when it is
set up in an application with Python.

    import MarkupsLib
    logic = MarkupsLib.markupsLogic()
    points = logic.AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode", "F", None)
"""

import tarnel

__all__ = ["markupsLogic"]


def markupsLogic():
    """The logic of the loaded Markups module (a vtkTarnelMarkupsLogic), or
    None when the module is not loaded."""
    modules = getattr(tarnel, "modules", None)
    module = getattr(modules, "markups", None) if modules is not None else None
    if module is None:
        return None
    return module.logic()
