"""The application's Python package.

Classes of loadable modules (Python-wrapped VTK and Qt classes shipped beside
a module's library) are added to this package as attributes by
tarnel.util.importVTKClassesFromDirectory and importQtClassesFromDirectory.
"""

__all__ = []
