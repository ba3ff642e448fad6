"""The DICOM module's library: the DICOM plug-ins, the helpers of scripts
and the browser panel.

    import DICOMLib
    DICOMLib.DICOMUtils.openDatabase("/data/dicom-db")
    indexer = DICOMLib.DICOMUtils.importDicom("/data/incoming")
    nodes = DICOMLib.DICOMUtils.loadSeriesByUID(["1.2.840...."])

Its files import VTK's modules in the functions that use them: the DICOM
module's set-up at start-up needs none.
"""

from . import DICOMUtils
from .DICOMBrowserWidget import DICOMBrowserWidget
from .DICOMPlugin import DICOMPlugin, importClasses
from .DICOMScalarVolumePlugin import DICOMScalarVolumePlugin

__all__ = ["DICOMBrowserWidget", "DICOMPlugin", "DICOMScalarVolumePlugin", "DICOMUtils", "importClasses", "registerPlugins"]


def registerPlugins():
    """Registers the plug-ins of this library in tarnel.modules.dicomPlugins."""
    DICOMUtils.registerPlugin(DICOMScalarVolumePlugin)
