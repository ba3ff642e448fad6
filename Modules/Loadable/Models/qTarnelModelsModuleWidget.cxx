#include "qTarnelModelsModuleWidget.h"

#include <qKSDLSubjectHierarchyTreeView.h>

#include <qKSDLDisplayNodeWidget.h>
#include <qKSDLModelInfoWidget.h>

#include <ctkCollapsibleButton.h>

#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLModelNode.h>

#include <QCoreApplication>
#include <QAbstractItemView>
#include <QSpacerItem>
#include <QVBoxLayout>

//-----------------------------------------------------------------------------
class qTarnelModelsModuleWidgetPrivate
{
public:
  void setupUi(QWidget* widget)
  {
    const char* context = "qTarnelModelsModuleWidget";
    QVBoxLayout* layout = new QVBoxLayout(widget);
    layout->setObjectName("verticalLayout");
    layout->setContentsMargins(0, 0, 0, 0);
    this->SubjectHierarchyTreeView = new qKSDLSubjectHierarchyTreeView(widget);
    this->SubjectHierarchyTreeView->setObjectName("SubjectHierarchyTreeView");
    this->SubjectHierarchyTreeView->setDragDropMode(QAbstractItemView::InternalMove);
    this->SubjectHierarchyTreeView->setIndentation(12);
    this->SubjectHierarchyTreeView->setMultiSelection(true);
    this->SubjectHierarchyTreeView->setNodeTypes(QStringList() << "vtkKSDLModelNode" << "vtkKSDLFolderDisplayNode");
    this->SubjectHierarchyTreeView->setIdColumnVisible(false);
    this->SubjectHierarchyTreeView->setTransformColumnVisible(false);
    layout->addWidget(this->SubjectHierarchyTreeView);

    this->DisplayCollapsibleButton = new ctkCollapsibleButton(widget);
    this->DisplayCollapsibleButton->setObjectName("DisplayCollapsibleButton");
    this->DisplayCollapsibleButton->setText(QCoreApplication::translate(context, "Display"));
    QVBoxLayout* displayLayout = new QVBoxLayout(this->DisplayCollapsibleButton);
    this->DisplayNodeWidget = new qKSDLDisplayNodeWidget(this->DisplayCollapsibleButton);
    this->DisplayNodeWidget->setObjectName("ModelDisplayWidget");
    displayLayout->addWidget(this->DisplayNodeWidget);
    layout->addWidget(this->DisplayCollapsibleButton);

    this->InformationCollapsibleButton = new ctkCollapsibleButton(widget);
    this->InformationCollapsibleButton->setObjectName("InformationCollapsibleButton");
    this->InformationCollapsibleButton->setText(QCoreApplication::translate(context, "Information"));
    this->InformationCollapsibleButton->setCollapsed(true);
    QVBoxLayout* infoLayout = new QVBoxLayout(this->InformationCollapsibleButton);
    this->ModelInfoWidget = new qKSDLModelInfoWidget(this->InformationCollapsibleButton);
    this->ModelInfoWidget->setObjectName("ModelInfoWidget");
    infoLayout->addWidget(this->ModelInfoWidget);
    layout->addWidget(this->InformationCollapsibleButton);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->SubjectHierarchyTreeView,
      SLOT(setKSDLScene(vtkKSDLScene*)));
  }

  qKSDLSubjectHierarchyTreeView* SubjectHierarchyTreeView = nullptr;
  ctkCollapsibleButton* DisplayCollapsibleButton = nullptr;
  qKSDLDisplayNodeWidget* DisplayNodeWidget = nullptr;
  ctkCollapsibleButton* InformationCollapsibleButton = nullptr;
  qKSDLModelInfoWidget* ModelInfoWidget = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelModelsModuleWidget::qTarnelModelsModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelModelsModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelModelsModuleWidget::~qTarnelModelsModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::setup()
{
  Q_D(qTarnelModelsModuleWidget);
  this->Superclass::setup();
  d->setupUi(this);
  connect(d->SubjectHierarchyTreeView, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onCurrentNodeChanged(vtkKSDLNode*)));
  this->onCurrentNodeChanged(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::enter()
{
  Q_D(qTarnelModelsModuleWidget);
  this->Superclass::enter();
  if (d->SubjectHierarchyTreeView && !d->SubjectHierarchyTreeView->currentNode())
  {
    if (vtkKSDLNode* model = d->SubjectHierarchyTreeView->findFirstNodeByClass("vtkKSDLModelNode"))
    {
      d->SubjectHierarchyTreeView->setCurrentNode(model);
    }
  }
}

//-----------------------------------------------------------------------------
bool qTarnelModelsModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  Q_D(qTarnelModelsModuleWidget);
  Q_UNUSED(role);
  Q_UNUSED(context);
  if (!d->SubjectHierarchyTreeView || !node)
  {
    return false;
  }
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(node);
  if (!model)
  {
    if (vtkKSDLDisplayNode* display = vtkKSDLDisplayNode::SafeDownCast(node))
    {
      model = vtkKSDLModelNode::SafeDownCast(display->GetDisplayableNode());
    }
  }
  if (!model)
  {
    return false;
  }
  d->SubjectHierarchyTreeView->setCurrentNode(model);
  return true;
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleWidget::onCurrentNodeChanged(vtkKSDLNode* node)
{
  Q_D(qTarnelModelsModuleWidget);
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(node);
  d->DisplayNodeWidget->setKSDLDisplayNode(model ? model->GetDisplayNode() : nullptr);
  d->ModelInfoWidget->setKSDLModelNode(model);
  d->DisplayCollapsibleButton->setEnabled(model != nullptr);
  d->InformationCollapsibleButton->setEnabled(model != nullptr);
}
