"""Helpers of the DICOM module for scripts: the application's database,
importing folders, loading series and the registered DICOM plug-ins."""

import os

import tarnel

__all__ = [
    "registerPlugin",
    "plugins",
    "database",
    "defaultDatabaseDirectory",
    "openDatabase",
    "importDicom",
    "loadSeriesByUID",
    "loadableSeries",
]

# The settings key of the folder of the application's DICOM database.
DATABASE_DIRECTORY_KEY = "DatabaseDirectory"


def _modules():
    modules = getattr(tarnel, "modules", None)
    if modules is None:
        import types

        modules = types.ModuleType("tarnel.modules")
        tarnel.modules = modules
    return modules


def plugins():
    """The DICOM plug-ins: tarnel.modules.dicomPlugins, plug-in class name to
    class (made when missing)."""
    modules = _modules()
    if not hasattr(modules, "dicomPlugins"):
        modules.dicomPlugins = {}
    return modules.dicomPlugins


def registerPlugin(pluginClass):
    """Registers a DICOM plug-in class under its class name."""
    plugins()[pluginClass.__name__] = pluginClass


def _applicationDatabase():
    app = getattr(tarnel, "app", None)
    return app.dicomDatabase() if app is not None else None


# Whether database() has tried to open the database (it does so once: a
# database another program holds makes every open wait for it, so after a
# failure it is opened again only on request, by openDatabase()).
_openTried = False


def database():
    """The application's DICOM database (ctkDICOMDatabase), or None. The
    DICOM module does not open it at start-up: the first use (this call,
    the module's browser, an import, a load or an export into the database)
    opens the folder of the settings (openDatabase()) when no database is
    open yet. A database that cannot be opened is returned closed, with the
    reason in its lastError (held by another program, damaged), and is left
    as it is; openDatabase() (or the browser's Open again) tries again."""
    global _openTried
    db = _applicationDatabase()
    if db is not None and not db.isOpen and not _openTried:
        _openTried = True
        openDatabase()
    return db


def _settings():
    app = getattr(tarnel, "app", None)
    if app is None:
        return None
    import PythonQt

    try:
        return PythonQt.toPyQt(app.userSettings())
    except Exception:
        return None


def defaultDatabaseDirectory():
    """The folder of the application's DICOM database: the setting
    "DatabaseDirectory", else "TarnelDICOMDatabase" in the user's documents
    folder. A relative folder is taken in the application home."""
    settings = _settings()
    directory = settings.value(DATABASE_DIRECTORY_KEY, "") if settings is not None else ""
    if not directory:
        documents = os.path.join(os.path.expanduser("~"), "Documents")
        directory = os.path.join(documents, "TarnelDICOMDatabase")
    if not os.path.isabs(directory):
        home = tarnel.app.tarnelHome() if getattr(tarnel, "app", None) is not None else os.getcwd()
        directory = os.path.join(home, directory)
    return os.path.normpath(directory)


def openDatabase(directory=None):
    """Opens (creating when needed) the application's DICOM database in
    directory (defaultDatabaseDirectory() when None) and remembers the folder
    in the settings. Returns whether it is open."""
    global _openTried
    _openTried = True
    db = _applicationDatabase()
    if db is None:
        return False
    directory = os.path.abspath(directory) if directory else defaultDatabaseDirectory()
    try:
        os.makedirs(directory, exist_ok=True)
    except OSError:
        # A folder that cannot be made (a drive not there, a file in the
        # way, no permission) is no failure of the caller: the open below
        # fails and the database tells why (its lastError, shown by the
        # browser with its Open again).
        pass
    fileName = os.path.join(directory, "ctkDICOM.sql")
    if db.isOpen and db.databaseFilename == fileName:
        return True
    if not db.openDatabase(fileName):
        import logging

        logging.error("%s (%s)", db.lastError, fileName)
        return False
    settings = _settings()
    if settings is not None:
        settings.setValue(DATABASE_DIRECTORY_KEY, directory)
    return True


def importDicom(directory, copyFiles=False):
    """Imports the DICOM files of a folder into the application's database
    (copied into its folder, or linked where they are). Returns the
    indexer, which tells what was imported and refused."""
    db = database()
    if db is None or not db.isOpen:
        raise RuntimeError("The application's DICOM database is not open")
    indexer = tarnel.ctkDICOMIndexer()
    indexer.setDatabase(db)
    indexer.addDirectory(os.path.abspath(directory), copyFiles, True)
    return indexer


def loadableSeries(seriesUIDs):
    """Asks every DICOM plug-in for loadables of the files of each series:
    a list of (plug-in object, loadable)."""
    db = database()
    fileLists = [db.filesForSeries(uid) for uid in seriesUIDs]
    fileLists = [files for files in fileLists if files]
    found = []
    for name, pluginClass in plugins().items():
        plugin = pluginClass()
        try:
            for loadable in plugin.examineForImport(fileLists):
                found.append((plugin, loadable))
        except Exception:
            import logging

            logging.exception("DICOM plug-in %s failed to examine the files", name)
    return found


def loadSeriesByUID(seriesUIDs, messages=None):
    """Loads the series of the database: for each group of files the best
    selected loadable (the highest confidence) is loaded. Returns the nodes
    loaded; raises RuntimeError with the reasons when nothing could be.
    A list given as messages receives a text for each loadable that did not
    load and for each warning of one that did."""
    candidates = loadableSeries(seriesUIDs)
    best = {}
    for plugin, loadable in candidates:
        if not loadable.selected or loadable.confidence <= 0:
            continue
        key = tuple(sorted(loadable.files))
        if key not in best or loadable.confidence > best[key][1].confidence:
            best[key] = (plugin, loadable)
    # Loadables that share files with a better one are left out.
    chosen = []
    taken = set()
    for plugin, loadable in sorted(best.values(), key=lambda pair: -pair[1].confidence):
        files = set(loadable.files)
        if files & taken:
            continue
        taken |= files
        chosen.append((plugin, loadable))
    nodes = []
    problems = []
    # A series that nothing chosen loads, or loads only in part (images of
    # another orientation that make no volume of their own), is told with the
    # reasons the plug-ins gave (images that cannot make one volume, images
    # that cannot be read), or why no plug-in looked at it.
    db = database()
    for uid in seriesUIDs:
        files = set(db.filesForSeries(uid)) if db is not None else set()
        left = files - taken
        if files & taken:
            # Of a series loaded in part, the files a plug-in offered in a
            # loadable that was not loaded; those no loadable holds (files
            # that do not read) are told by the loaded one.
            left &= set(f for plugin, loadable in candidates for f in loadable.files)
        if not files or not left:
            continue
        name = db.fieldForSeries("SeriesDescription", uid) or uid
        reasons = []
        for plugin, loadable in candidates:
            if left & set(loadable.files) and loadable.warning and loadable.warning not in reasons:
                reasons.append(loadable.warning)
        missing = sorted(f for f in left if not os.path.isfile(f))
        if files & taken and not missing:
            problems.append("%s (%d of its %d files are not loaded%s)" %
                            (name, len(left), len(files), ": " + " ".join(reasons) if reasons else ""))
        elif missing:
            # Linked files deleted or moved since the import.
            problems.append("%s (%d of its %d file%s are missing, such as %s; remove the series from the "
                            "database or import its files again)" %
                            (name, len(missing), len(files), "" if len(files) == 1 else "s", missing[0]))
        elif reasons:
            problems.append("%s (%s)" % (name, " ".join(reasons)))
        else:
            problems.append("%s (no DICOM plug-in offers to load its %d file%s)" %
                            (name, len(files), "" if len(files) == 1 else "s"))
    for plugin, loadable in chosen:
        try:
            node = plugin.load(loadable)
        except Exception as error:
            # A plug-in that fails is one series not loaded: the others load,
            # and the failure is told with them.
            import logging

            logging.exception("DICOM plug-in %s failed to load %s", type(plugin).__name__, loadable.name)
            problems.append("%s (the DICOM plug-in %s failed: %s)" % (loadable.name, type(plugin).__name__, error))
            continue
        if node is not None:
            nodes.append(node)
            if loadable.warning and messages is not None:
                messages.append("%s: %s" % (loadable.name, loadable.warning))
        else:
            problems.append("%s (%s)" % (loadable.name, loadable.warning) if loadable.warning else loadable.name)
    if not nodes and (problems or seriesUIDs):
        raise RuntimeError("Nothing could be loaded" + (": " + "; ".join(problems) if problems else
                                                        " (no plug-in offers to load these series)"))
    if messages is not None:
        messages.extend("Not loaded: " + problem for problem in problems)
    return nodes
