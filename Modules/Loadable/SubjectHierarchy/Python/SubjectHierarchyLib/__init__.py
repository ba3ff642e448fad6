"""Helpers for subject hierarchy plug-ins written in Python.

A scripted plug-in is a Python file that defines the class
"<Name>SubjectHierarchyPlugin" (for the file <Name>.py or
<Name>SubjectHierarchyPlugin.py). The class is instantiated with the native
plug-in object, whose "name" property it sets, and defines the plug-in
operations it answers (canOwnSubjectHierarchyItem, roleForPlugin, icon,
itemContextMenuActions, ...); the others keep the default behaviour.

    import SubjectHierarchyLib
    plugin = SubjectHierarchyLib.registerScriptedPlugin("/path/TumorSubjectHierarchyPlugin.py")
"""

import tarnel

__all__ = ["pluginHandler", "registerScriptedPlugin", "unregisterPlugin"]


def pluginHandler():
    """The application's subject hierarchy plug-in handler."""
    return tarnel.qTarnelSubjectHierarchyPluginHandler.instance()


def registerScriptedPlugin(filePath):
    """Makes a scripted plug-in of the Python file filePath and registers it
    with the plug-in handler, which owns it from then on. Returns the plug-in;
    raises RuntimeError when the file gives no plug-in or the handler refuses
    it (a plug-in of that name is registered already)."""
    plugin = tarnel.qTarnelSubjectHierarchyScriptedPlugin(None)
    if not plugin.setPythonSource(filePath):
        plugin.deleteLater()
        raise RuntimeError("No subject hierarchy plug-in could be made of %r" % (filePath,))
    if not pluginHandler().registerPlugin(plugin):
        name = plugin.name
        plugin.deleteLater()
        raise RuntimeError("A subject hierarchy plug-in named %r is registered already" % (name,))
    return plugin


def unregisterPlugin(plugin):
    """Removes a registered plug-in: it is deleted, and the items it owned
    get their owner chosen again among the plug-ins left."""
    plugin.deleteLater()
