"""The segment editor effects written in Python.

registerEffects(), run by the Segmentations module at start-up, registers
one prototype of each effect with the effect factory; every segment editor
widget then works on copies of its own. Each effect lives in a file of this
package, <Name>.py, with its class <Name>Effect; the class takes the native
effect object (a scripted effect bridge) it is bound to.
"""
import importlib
import os

# The package's effects in the editor's order (the built-in Paint, Erase and
# Scissors come between them there).
_EFFECTS = ("Threshold", "Draw", "LevelTracing", "GrowFromSeeds", "FillBetweenSlices", "Margin", "Hollow", "Smoothing",
            "Islands", "LogicalOperators", "MaskVolume")

__all__ = ["registerEffects", "effectFiles"] + [name + "Effect" for name in _EFFECTS]

_FOLDER = os.path.dirname(os.path.abspath(__file__))

# The effect classes are imported from their files when first asked for
# (SegmentEditorEffects.ThresholdEffect): registering the effects binds
# each prototype to its file, which reads the file by itself.
_EFFECT_MODULES = {name + "Effect": name for name in _EFFECTS}


def __getattr__(name):
    moduleName = _EFFECT_MODULES.get(name)
    if moduleName is None:
        raise AttributeError("module %r has no attribute %r" % (__name__, name))
    value = getattr(importlib.import_module("." + moduleName, __name__), name)
    globals()[name] = value
    return value


def effectFiles():
    """The source files of the package's effects, in the order they are
    registered."""
    return [os.path.join(_FOLDER, name + ".py") for name in _EFFECTS]


def registerEffects():
    """Registers a prototype of every effect of the package with the effect
    factory; an effect of a name already registered is left out. Returns the
    names registered."""
    import tarnel

    factory = tarnel.qTarnelSegmentEditorEffectFactory.instance()
    registered = []
    for path in effectFiles():
        effect = tarnel.qTarnelSegmentEditorScriptedEffect(None)
        if not effect.setPythonSource(path):
            raise RuntimeError("the segment editor effect of %r could not be made" % (path,))
        name = effect.name
        if factory.registerEffect(effect):
            registered.append(name)
    return registered
