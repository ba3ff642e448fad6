// The image bridge in a process that loads the formats of every Tarnel
// process on first use, as the application does: NRRD, NIfTI and MetaImage
// files are read and written without them; the first file of another format
// loads them, and the process ends up with their order whoever registered
// first, behind a factory registered ahead of every format (as the
// application's IO of the volumes it hands to its tools in memory is).

#include <vtkToolkitBridgeImageIOFactoryRegistration.h>

#include <vtkOutputWindow.h>

#include "itkFactoryRegistrarOnFirstUse.h"
#include "vtkNrrdBridgeTestUtilities.h"
#include "vtkToolkitBridgeTestUtilities.h"

#include <itkObjectFactoryBase.h>
#include <itkVersion.h>

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using namespace vtkNrrdBridgeTestUtilities;
using namespace vtkToolkitBridgeTestUtilities;

namespace
{
/// A factory registered ahead of the file formats.
class AheadOfTheFormatsFactory : public itk::ObjectFactoryBase
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(AheadOfTheFormatsFactory);
  using Self = AheadOfTheFormatsFactory;
  using Pointer = itk::SmartPointer<Self>;
  itkFactorylessNewMacro(Self);
  itkTypeMacro(AheadOfTheFormatsFactory, ObjectFactoryBase);
  const char* GetITKSourceVersion() const override { return ITK_SOURCE_VERSION; }
  const char* GetDescription() const override { return "registered ahead of the file formats"; }

protected:
  AheadOfTheFormatsFactory() = default;
  ~AheadOfTheFormatsFactory() override = default;
};

int ReferenceCount(const char* factoryName)
{
  for (itk::ObjectFactoryBase* factory : itk::ObjectFactoryBase::GetRegisteredFactories())
  {
    if (std::strcmp(factory->GetNameOfClass(), factoryName) == 0)
    {
      return factory->GetReferenceCount();
    }
  }
  return -1;
}
} // namespace

class vtkToolkitBridgeRegistrarTest : public QObject
{
  Q_OBJECT
  QTemporaryDir Dir;
  vtkSmartPointer<vtkImageData> Image = MakeImage(VTK_SHORT, 1, 4, 3, 2);

  void writeAndRead(const char* name) { WriteAndRead(this->Image, this->Dir.filePath(name)); }

private slots:
  void initTestCase()
  {
    QVERIFY(this->Dir.isValid());
    vtkOutputWindow::GetInstance()->SetDisplayModeToNever();
    itk::ObjectFactoryBase::RegisterFactory(AheadOfTheFormatsFactory::New(),
      itk::ObjectFactoryBase::InsertionPositionEnum::INSERT_AT_FRONT);
    tarnel_itk::loadFactoryRegistrarOnFirstUse();
  }

  // In this order: the common formats first, then another one.
  void commonFormatsLeaveTheRegistrarUnloaded()
  {
    for (const char* name : { "common.nrrd", "common.nii.gz", "common.mha" })
    {
      this->writeAndRead(name);
    }
    QVERIFY(!LibraryLoaded("libITKFactoryRegistrar.so"));
    QVERIFY(!LibraryLoaded("libvtkToolkitBridgeOnDemandFormats"));
    QVERIFY(!LibraryLoaded("libminc2"));
    QVERIFY(!LibraryLoaded("libhdf5"));
    QCOMPARE(RegisteredFactoryNames(),
      QStringList({ "AheadOfTheFormatsFactory", "MetaImageIOFactory", "NiftiImageIOFactory", "NrrdImageIOFactory" }));
  }

  void otherFormatLoadsTheRegistrarInItsOrder()
  {
    const int commonReferences = ReferenceCount("NiftiImageIOFactory");
    this->writeAndRead("other.vtk");
    QVERIFY(LibraryLoaded("libITKFactoryRegistrar.so"));
    QVERIFY(LibraryLoaded("libvtkToolkitBridgeOnDemandFormats"));
    // The factory registered ahead of the formats, still first; the
    // registrar's order (the toolkit at hand lacks its DCMTK and Scanco image
    // IOs), the common formats moved to their places in it, then the
    // bridge's module's one format that the registrar has not.
    const QStringList order = { "AheadOfTheFormatsFactory", "BMPImageIOFactory", "BioRadImageIOFactory",
      "GDCMImageIOFactory", "GiplImageIOFactory", "JPEGImageIOFactory", "LSMImageIOFactory", "MGHImageIOFactory",
      "MINCImageIOFactory", "MRCImageIOFactory", "MetaImageIOFactory", "NiftiImageIOFactory", "NrrdImageIOFactory",
      "PNGImageIOFactory", "StimulateImageIOFactory", "TIFFImageIOFactory", "VTKImageIOFactory",
      "HDF5TransformIOFactory", "MatlabTransformIOFactory", "TxtTransformIOFactory", "HDF5ImageIOFactory" };
    QCOMPARE(RegisteredFactoryNames(), order);
    // A moved factory holds as many references as before and as one the
    // registrar registered in place.
    QCOMPARE(ReferenceCount("NiftiImageIOFactory"), commonReferences);
    QCOMPARE(ReferenceCount("NiftiImageIOFactory"), ReferenceCount("BMPImageIOFactory"));
    // The common formats still read as before, and nothing registers twice.
    this->writeAndRead("again.nii.gz");
    vtkToolkitBridgeImageIOFactoryRegistration::RegisterFactories();
    QCOMPARE(RegisteredFactoryNames(), order);
  }
};

QTEST_GUILESS_MAIN(vtkToolkitBridgeRegistrarTest)
#include "vtkToolkitBridgeRegistrarTest.moc"
