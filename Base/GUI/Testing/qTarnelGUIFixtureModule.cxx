// A native loadable module plug-in of the tests: a panel with one label.
#include "qTarnelAbstractModuleWidget.h"
#include "qTarnelLoadableModule.h"

#include <vtkTarnelModuleLogic.h>

#include <QLabel>
#include <QVBoxLayout>
#include <QtPlugin>

// Supplies a minimal loadable module: the plugin class creates a panel widget and a plain logic
// object on request, and the panel gets its one label in setup(), not in its constructor.
class qTarnelGUIFixtureModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  using qTarnelAbstractModuleWidget::qTarnelAbstractModuleWidget;

protected:
  void setup() override
  {
    this->qTarnelAbstractModuleWidget::setup();
    // Constructing the layout with the panel as parent also installs it, so no setLayout() call
    // follows.
    QVBoxLayout* layout = new QVBoxLayout(this);
    QLabel* label = new QLabel("Native fixture panel", this);
    // The object name lets findChild() locate the label without depending on its displayed text.
    label->setObjectName("NativeFixtureLabel");
    layout->addWidget(label);
  }
};

// Q_OBJECT in a .cxx file needs the .moc include at the end.
class qTarnelGUIFixtureModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  explicit qTarnelGUIFixtureModule(QObject* parent = nullptr)
    : qTarnelLoadableModule(parent)
  {
  }
  QString title() const override { return "GUI Fixture"; }
  QStringList categories() const override { return QStringList() << "Fixtures.Native"; }
  QString helpText() const override { return "A native module of the tests."; }
  QString acknowledgementText() const override { return "Thanks."; }

protected:
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override
  {
    return new qTarnelGUIFixtureModuleWidget;
  }
  // New() returns a reference the receiver must release.
  vtkKSDLAbstractLogic* createLogic() override { return vtkTarnelModuleLogic::New(); }
};

#include "qTarnelGUIFixtureModule.moc"
