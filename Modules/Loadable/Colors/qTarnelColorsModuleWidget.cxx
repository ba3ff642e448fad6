#include "qTarnelColorsModuleWidget.h"

#include <qKSDLColorModel.h>
#include <qKSDLColorTableComboBox.h>

#include <vtkKSDLColorNode.h>

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

//-----------------------------------------------------------------------------
class qTarnelColorsModuleWidgetPrivate
{
public:
  qKSDLColorTableComboBox* ColorTableComboBox = nullptr;
  qKSDLColorModel* ColorModel = nullptr;
  QTableView* ColorView = nullptr;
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
  d->ColorModel = new qKSDLColorModel(this);
  d->ColorView = new QTableView(this);
  d->ColorView->setObjectName("ColorView");
  d->ColorView->setModel(d->ColorModel);
  d->ColorView->setSelectionBehavior(QAbstractItemView::SelectRows);
  d->ColorView->horizontalHeader()->setStretchLastSection(true);
  d->ColorView->verticalHeader()->hide();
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
  if (d->ColorModel)
  {
    d->ColorModel->setKSDLColorNode(vtkKSDLColorNode::SafeDownCast(colorNode));
  }
}
