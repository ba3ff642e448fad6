// A loadable module of the program tests: it reads volumes and models
// through the scene library's storage nodes (which do the real reading)
// while the application has no reader of its own for them, and shows each
// loaded volume in the slice views as the volume reader does.
#include "qTarnelGUITestIO.h"

#include <qTarnelApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelLoadableModule.h>

#include <vtkKSDLSelectionNode.h>
#include <vtkTarnelApplicationLogic.h>
#include <vtkTarnelModuleLogic.h>

#include <QtPlugin>

namespace
{
/// Below the confidence of a module's own reader, which wins when both are
/// there.
class FallbackReader : public qTarnelGUITestStorageReader
{
public:
  using qTarnelGUITestStorageReader::qTarnelGUITestStorageReader;
  double canLoadFileConfidence(const QString& file) const override
  {
    return 0.5 * this->qTarnelGUITestStorageReader::canLoadFileConfidence(file);
  }
};

class ShowingVolumeReader : public FallbackReader
{
public:
  using FallbackReader::FallbackReader;
  bool load(const qTarnelIO::IOProperties& properties) override
  {
    if (!this->FallbackReader::load(properties))
    {
      return false;
    }
    vtkTarnelApplicationLogic* logic = qTarnelCoreApplication::application()->applicationLogic();
    if (logic && logic->GetSelectionNode() && !this->loadedNodes().isEmpty())
    {
      logic->GetSelectionNode()->SetActiveVolumeID(this->loadedNodes().first().toUtf8().constData());
      logic->PropagateVolumeSelection();
    }
    return true;
  }
};
} // namespace

class qTarnelProgramTestReadersModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  explicit qTarnelProgramTestReadersModule(QObject* parent = nullptr)
    : qTarnelLoadableModule(parent)
  {
  }
  QString title() const override { return "Program Test Readers"; }
  QStringList categories() const override { return QStringList() << "Testing.Fixtures"; }
  QString helpText() const override { return "Readers of the program tests."; }
  QString acknowledgementText() const override { return "Test fixture."; }
  bool isHidden() const override { return true; }

protected:
  void setup() override
  {
    this->qTarnelLoadableModule::setup();
    qTarnelCoreIOManager* ioManager = qTarnelCoreApplication::application()->coreIOManager();
    if (ioManager->readers("VolumeFile").isEmpty())
    {
      ioManager->registerIO(new ShowingVolumeReader("Volume", "VolumeFile", "vtkKSDLScalarVolumeNode",
        "vtkKSDLVolumeArchetypeStorageNode", QStringList() << "Volume (*.nii.gz *.nii *.nrrd *.nhdr *.mha *.mhd)"));
    }
    if (ioManager->readers("ModelFile").isEmpty())
    {
      ioManager->registerIO(new FallbackReader("Model", "ModelFile", "vtkKSDLModelNode",
        "vtkKSDLModelStorageNode", QStringList() << "Model (*.vtk *.vtp *.stl *.obj *.ply)"));
    }
  }
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override { return nullptr; }
  vtkKSDLAbstractLogic* createLogic() override { return vtkTarnelModuleLogic::New(); }
};

#include "qTarnelProgramTestReadersModule.moc"
