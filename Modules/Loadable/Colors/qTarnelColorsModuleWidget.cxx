#include "qTarnelColorsModuleWidget.h"

#include <qKSDLColorTableComboBox.h>
#include <qKSDLColorTableView.h>

#include <vtkKSDLColorNode.h>

#include <QLabel>
#include <QVBoxLayout>

//-----------------------------------------------------------------------------
class qTarnelColorsModuleWidgetPrivate
{
public:
  qKSDLColorTableComboBox* ColorTableComboBox = nullptr;
  qKSDLColorTableView* ColorView = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelColorsModuleWidget::qTarnelColorsModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelColorsModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelColorsModuleWidget::~qTarnelColorsModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::setup()
{
  Q_D(qTarnelColorsModuleWidget);
  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addWidget(new QLabel(tr("Colors:"), this));
  d->ColorTableComboBox = new qKSDLColorTableComboBox(this);
  d->ColorTableComboBox->setObjectName("ColorTableComboBox");
  layout->addWidget(d->ColorTableComboBox);
  d->ColorView = new qKSDLColorTableView(this);
  d->ColorView->setObjectName("ColorView");
  layout->addWidget(d->ColorView, 1);

  connect(this, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), d->ColorTableComboBox, SLOT(setKSDLScene(vtkKSDLScene*)));
  connect(d->ColorTableComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
          SLOT(setCurrentColorNode(vtkKSDLNode*)));
  d->ColorTableComboBox->setKSDLScene(this->ksdlScene());
  this->Superclass::setup();
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::setCurrentColorNode(vtkKSDLNode* colorNode)
{
  Q_D(qTarnelColorsModuleWidget);
  if (d->ColorView)
  {
    d->ColorView->setKSDLColorNode(vtkKSDLColorNode::SafeDownCast(colorNode));
  }
}
