#include "qTarnelTransformsModuleWidget.h"

#include <vtkTarnelTransformLogic.h>

#include <qTarnelApplication.h>

#include <qKSDLCoordinatesWidget.h>
#include <qKSDLTransformDisplayNodeWidget.h>
#include <qKSDLTransformInfoWidget.h>
#include <qKSDLMatrixWidget.h>
#include <qKSDLNodeComboBox.h>
#include <qKSDLSortFilterProxyModel.h>
#include <qKSDLSubjectHierarchyTreeView.h>
#include <qKSDLTreeView.h>

#include <ctkCollapsibleButton.h>
#include <ctkCollapsibleGroupBox.h>
#include <ctkExpandableWidget.h>

#include <vtkExtrasMathUtilities.h>

#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTransformDisplayNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>
#include <vtkKSDLVectorVolumeNode.h>

#include <vtkGeneralTransform.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QAction>
#include <QCursor>
#include <QFormLayout>
#include <QMessageBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStyle>
#include <QTableWidgetItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

namespace
{
const char* const Context = "qTarnelTransformsModuleWidget";
QString tr(const char* text)
{
  return QCoreApplication::translate(Context, text);
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelTransformsModuleWidgetPrivate
{
public:
  void setupUi(qTarnelTransformsModuleWidget* widget);
  /// The transformable nodes selected in \a tree, without rows whose
  /// ancestor row is selected too, in selection order.
  QList<vtkSmartPointer<vtkKSDLTransformableNode>> selectedNodes(qKSDLTreeView* tree) const;
  qKSDLTreeView* makeTree(QWidget* parent, const char* name) const;
  /// "Harden transform" works on the nodes selected in the "Transformed"
  /// list: it is enabled only while some are, and says so otherwise.
  void updateHardenButton();

  /// The transform the panel edits; a node deleted from the scene is gone.
  vtkWeakPointer<vtkKSDLTransformNode> CurrentTransform;
  QAction* CopyAction = nullptr;
  QAction* PasteAction = nullptr;

  ctkExpandableWidget* ResizableFrame = nullptr;
  qKSDLSubjectHierarchyTreeView* TransformNodeSelector = nullptr;
  ctkCollapsibleButton* InfoCollapsibleWidget = nullptr;
  qKSDLTransformInfoWidget* TransformInfoWidget = nullptr;
  ctkCollapsibleButton* DisplayEditCollapsibleWidget = nullptr;
  ctkCollapsibleGroupBox* MatrixViewGroupBox = nullptr;
  qKSDLMatrixWidget* MatrixWidget = nullptr;
  qKSDLTransformSliders* TranslationSliders = nullptr;
  qKSDLTransformSliders* RotationSliders = nullptr;
  QPushButton* IdentityPushButton = nullptr;
  QPushButton* InvertPushButton = nullptr;
  QPushButton* SplitPushButton = nullptr;
  QToolButton* TranslateFirstToolButton = nullptr;
  QToolButton* CopyTransformToolButton = nullptr;
  QToolButton* PasteTransformToolButton = nullptr;
  ctkCollapsibleGroupBox* CenterOfTransformationGroupBox = nullptr;
  QComboBox* CenterOfTransformationCoordinatesComboBox = nullptr;
  QPushButton* ResetCenterOfTransformationButton = nullptr;
  qKSDLCoordinatesWidget* CenterOfTransformationCoordinatesWidget = nullptr;
  ctkCollapsibleButton* DisplayCollapsibleButton = nullptr;
  qKSDLTransformDisplayNodeWidget* TransformDisplayNodeWidget = nullptr;
  ctkCollapsibleButton* TransformedCollapsibleButton = nullptr;
  qKSDLTreeView* TransformableTreeView = nullptr;
  qKSDLTreeView* TransformedTreeView = nullptr;
  QToolButton* TransformToolButton = nullptr;
  QToolButton* UntransformToolButton = nullptr;
  QToolButton* HardenToolButton = nullptr;
  ctkCollapsibleButton* ConvertCollapsibleButton = nullptr;
  qKSDLNodeComboBox* ConvertReferenceVolumeNodeComboBox = nullptr;
  qKSDLNodeComboBox* ConvertOutputDisplacementFieldNodeComboBox = nullptr;
  QPushButton* ConvertPushButton = nullptr;
  QSpacerItem* BottomSpacer = nullptr;
};

//-----------------------------------------------------------------------------
qKSDLTreeView* qTarnelTransformsModuleWidgetPrivate::makeTree(QWidget* parent, const char* name) const
{
  qKSDLTreeView* tree = new qKSDLTreeView(parent);
  tree->setObjectName(name);
  tree->setMinimumWidth(160);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree->header()->setVisible(false);
  tree->setFitSizeToVisibleIndexes(false);
  return tree;
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidgetPrivate::setupUi(qTarnelTransformsModuleWidget* widget)
{
  widget->setWindowTitle(tr("Transforms"));
  widget->setWindowIcon(QIcon(":/Icons/Transforms.png"));
  QVBoxLayout* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);

  this->ResizableFrame = new ctkExpandableWidget(widget);
  this->ResizableFrame->setObjectName("ResizableFrame");
  this->ResizableFrame->setOrientations(Qt::Vertical);
  this->ResizableFrame->setSizeGripInside(false);
  this->ResizableFrame->setMinimumHeight(150);
  QVBoxLayout* frameLayout = new QVBoxLayout(this->ResizableFrame);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  this->TransformNodeSelector = new qKSDLSubjectHierarchyTreeView(this->ResizableFrame);
  this->TransformNodeSelector->setObjectName("TransformNodeSelector");
  this->TransformNodeSelector->setDragDropMode(QAbstractItemView::InternalMove);
  this->TransformNodeSelector->setIndentation(12);
  this->TransformNodeSelector->setMinimumHeight(120);
  this->TransformNodeSelector->setMultiSelection(true);
  this->TransformNodeSelector->setNodeTypes(QStringList() << "vtkKSDLTransformNode");
  this->TransformNodeSelector->setIdColumnVisible(false);
  this->TransformNodeSelector->setColorColumnVisible(false);
  this->TransformNodeSelector->setEditMenuActionVisible(false);
  this->TransformNodeSelector->setAddNodeMenuActionVisible(true);
  this->TransformNodeSelector->setPluginAllowList(QStringList() << "Transforms"
                                                                << "Folder"
                                                                << "Visibility");
  frameLayout->addWidget(this->TransformNodeSelector);
  layout->addWidget(this->ResizableFrame);

  // Information
  this->InfoCollapsibleWidget = new ctkCollapsibleButton(widget);
  this->InfoCollapsibleWidget->setObjectName("InfoCollapsibleWidget");
  this->InfoCollapsibleWidget->setText(tr("Information"));
  this->InfoCollapsibleWidget->setCollapsed(true);
  this->InfoCollapsibleWidget->setCollapsedHeight(14);
  QVBoxLayout* infoLayout = new QVBoxLayout(this->InfoCollapsibleWidget);
  this->TransformInfoWidget = new qKSDLTransformInfoWidget(this->InfoCollapsibleWidget);
  this->TransformInfoWidget->setObjectName("TransformInfoWidget");
  infoLayout->addWidget(this->TransformInfoWidget);
  layout->addWidget(this->InfoCollapsibleWidget);

  // Edit
  this->DisplayEditCollapsibleWidget = new ctkCollapsibleButton(widget);
  this->DisplayEditCollapsibleWidget->setObjectName("DisplayEditCollapsibleWidget");
  this->DisplayEditCollapsibleWidget->setText(tr("Edit"));
  QVBoxLayout* editLayout = new QVBoxLayout(this->DisplayEditCollapsibleWidget);
  this->MatrixViewGroupBox = new ctkCollapsibleGroupBox(this->DisplayEditCollapsibleWidget);
  this->MatrixViewGroupBox->setObjectName("MatrixViewGroupBox");
  this->MatrixViewGroupBox->setTitle(tr("Transform Matrix"));
  this->MatrixViewGroupBox->setEnabled(false);
  QVBoxLayout* matrixLayout = new QVBoxLayout(this->MatrixViewGroupBox);
  this->MatrixWidget = new qKSDLMatrixWidget(this->MatrixViewGroupBox);
  this->MatrixWidget->setObjectName("MatrixWidget");
  this->MatrixWidget->setMinimumWidth(200);
  this->MatrixWidget->setEditable(true);
  matrixLayout->addWidget(this->MatrixWidget);
  editLayout->addWidget(this->MatrixViewGroupBox);

  this->TranslationSliders = new qKSDLTransformSliders(this->DisplayEditCollapsibleWidget);
  this->TranslationSliders->setObjectName("TranslationSliders");
  editLayout->addWidget(this->TranslationSliders);
  this->RotationSliders = new qKSDLTransformSliders(this->DisplayEditCollapsibleWidget);
  this->RotationSliders->setObjectName("RotationSliders");
  this->RotationSliders->setTypeOfTransform(qKSDLTransformSliders::ROTATION);
  this->RotationSliders->setTitle(tr("Rotation"));
  this->RotationSliders->setMinMaxVisible(false);
  editLayout->addWidget(this->RotationSliders);

  QHBoxLayout* buttons = new QHBoxLayout();
  buttons->setSpacing(2);
  this->IdentityPushButton = new QPushButton(tr("Identity"), this->DisplayEditCollapsibleWidget);
  this->IdentityPushButton->setObjectName("IdentityPushButton");
  this->IdentityPushButton->setEnabled(false);
  buttons->addWidget(this->IdentityPushButton);
  this->InvertPushButton = new QPushButton(tr("Invert"), this->DisplayEditCollapsibleWidget);
  this->InvertPushButton->setObjectName("InvertPushButton");
  this->InvertPushButton->setEnabled(false);
  buttons->addWidget(this->InvertPushButton);
  this->SplitPushButton = new QPushButton(tr("Split"), this->DisplayEditCollapsibleWidget);
  this->SplitPushButton->setObjectName("SplitPushButton");
  this->SplitPushButton->setToolTip(tr("Split a composite transform to its components"));
  this->SplitPushButton->setVisible(false);
  buttons->addWidget(this->SplitPushButton);
  this->TranslateFirstToolButton = new QToolButton(this->DisplayEditCollapsibleWidget);
  this->TranslateFirstToolButton->setObjectName("TranslateFirstToolButton");
  this->TranslateFirstToolButton->setText("...");
  this->TranslateFirstToolButton->setToolTip(tr("Translation in global or local (rotated) reference frame"));
  this->TranslateFirstToolButton->setCheckable(true);
  this->TranslateFirstToolButton->setIconSize(QSize(32, 16));
  QIcon translateFirstIcon;
  translateFirstIcon.addFile(":/Icons/TranslateFirst.png", QSize(), QIcon::Normal, QIcon::Off);
  translateFirstIcon.addFile(":/Icons/RotateFirst.png", QSize(), QIcon::Normal, QIcon::On);
  this->TranslateFirstToolButton->setIcon(translateFirstIcon);
  buttons->addWidget(this->TranslateFirstToolButton);
  buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  this->CopyTransformToolButton = new QToolButton(this->DisplayEditCollapsibleWidget);
  this->CopyTransformToolButton->setObjectName("CopyTransformToolButton");
  this->CopyTransformToolButton->setText(tr("Copy transform"));
  buttons->addWidget(this->CopyTransformToolButton);
  this->PasteTransformToolButton = new QToolButton(this->DisplayEditCollapsibleWidget);
  this->PasteTransformToolButton->setObjectName("PasteTransformToolButton");
  this->PasteTransformToolButton->setText(tr("Paste transform"));
  buttons->addWidget(this->PasteTransformToolButton);
  editLayout->addLayout(buttons);

  this->CenterOfTransformationGroupBox = new ctkCollapsibleGroupBox(this->DisplayEditCollapsibleWidget);
  this->CenterOfTransformationGroupBox->setObjectName("CenterOfTransformationGroupBox");
  this->CenterOfTransformationGroupBox->setTitle(tr("Center of transformation"));
  this->CenterOfTransformationGroupBox->setEnabled(false);
  this->CenterOfTransformationGroupBox->setCollapsed(true);
  QGridLayout* centerLayout = new QGridLayout(this->CenterOfTransformationGroupBox);
  centerLayout->addWidget(new QLabel(tr("Coordinates:"), this->CenterOfTransformationGroupBox), 0, 0);
  this->CenterOfTransformationCoordinatesComboBox = new QComboBox(this->CenterOfTransformationGroupBox);
  this->CenterOfTransformationCoordinatesComboBox->setObjectName("CenterOfTransformationCoordinatesComboBox");
  this->CenterOfTransformationCoordinatesComboBox->addItem(tr("World"));
  this->CenterOfTransformationCoordinatesComboBox->addItem(tr("Local"));
  centerLayout->addWidget(this->CenterOfTransformationCoordinatesComboBox, 0, 1);
  this->ResetCenterOfTransformationButton = new QPushButton(tr("Reset"), this->CenterOfTransformationGroupBox);
  this->ResetCenterOfTransformationButton->setObjectName("ResetCenterOfTransformationButton");
  centerLayout->addWidget(this->ResetCenterOfTransformationButton, 0, 2);
  this->CenterOfTransformationCoordinatesWidget = new qKSDLCoordinatesWidget(this->CenterOfTransformationGroupBox);
  this->CenterOfTransformationCoordinatesWidget->setObjectName("CenterOfTransformationCoordinatesWidget");
  this->CenterOfTransformationCoordinatesWidget->setQuantity("length");
  centerLayout->addWidget(this->CenterOfTransformationCoordinatesWidget, 1, 0, 1, 3);
  editLayout->addWidget(this->CenterOfTransformationGroupBox);
  layout->addWidget(this->DisplayEditCollapsibleWidget);

  // Display
  this->DisplayCollapsibleButton = new ctkCollapsibleButton(widget);
  this->DisplayCollapsibleButton->setObjectName("DisplayCollapsibleButton");
  this->DisplayCollapsibleButton->setText(tr("Display"));
  QVBoxLayout* displayLayout = new QVBoxLayout(this->DisplayCollapsibleButton);
  this->TransformDisplayNodeWidget = new qKSDLTransformDisplayNodeWidget(this->DisplayCollapsibleButton);
  this->TransformDisplayNodeWidget->setObjectName("TransformDisplayNodeWidget");
  displayLayout->addWidget(this->TransformDisplayNodeWidget);
  layout->addWidget(this->DisplayCollapsibleButton);

  // Apply transform
  this->TransformedCollapsibleButton = new ctkCollapsibleButton(widget);
  this->TransformedCollapsibleButton->setObjectName("TransformedCollapsibleButton");
  this->TransformedCollapsibleButton->setText(tr("Apply transform"));
  this->TransformedCollapsibleButton->setCollapsed(true);
  // Its two node trees side by side ask for more than the panel's width:
  // the section asks for what they need at least, and they share the width.
  this->TransformedCollapsibleButton->setSizePolicy(QSizePolicy::Ignored,
    this->TransformedCollapsibleButton->sizePolicy().verticalPolicy());
  QHBoxLayout* applyLayout = new QHBoxLayout(this->TransformedCollapsibleButton);
  QVBoxLayout* leftColumn = new QVBoxLayout();
  leftColumn->addWidget(new QLabel(tr("Transformable:"), this->TransformedCollapsibleButton));
  this->TransformableTreeView = this->makeTree(this->TransformedCollapsibleButton, "TransformableTreeView");
  this->TransformableTreeView->setNodeTypes(QStringList() << "vtkKSDLTransformableNode");
  leftColumn->addWidget(this->TransformableTreeView);
  applyLayout->addLayout(leftColumn);
  QVBoxLayout* middleColumn = new QVBoxLayout();
  middleColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  this->TransformToolButton = new QToolButton(this->TransformedCollapsibleButton);
  this->TransformToolButton->setObjectName("TransformToolButton");
  this->TransformToolButton->setText(">");
  this->TransformToolButton->setToolTip(tr("Apply the selected transform to the selected transformable nodes"));
  middleColumn->addWidget(this->TransformToolButton);
  this->UntransformToolButton = new QToolButton(this->TransformedCollapsibleButton);
  this->UntransformToolButton->setObjectName("UntransformToolButton");
  this->UntransformToolButton->setText("<");
  this->UntransformToolButton->setToolTip(tr("Remove the selected transform from the selected transformed nodes"));
  middleColumn->addWidget(this->UntransformToolButton);
  this->HardenToolButton = new QToolButton(this->TransformedCollapsibleButton);
  this->HardenToolButton->setObjectName("HardenToolButton");
  this->HardenToolButton->setToolTip(tr("Harden transform"));
  this->HardenToolButton->setIcon(QIcon(":/Icons/Transforms.png"));
  middleColumn->addWidget(this->HardenToolButton);
  middleColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  applyLayout->addLayout(middleColumn);
  QVBoxLayout* rightColumn = new QVBoxLayout();
  rightColumn->addWidget(new QLabel(tr("Transformed:"), this->TransformedCollapsibleButton));
  this->TransformedTreeView = this->makeTree(this->TransformedCollapsibleButton, "TransformedTreeView");
  this->TransformedTreeView->setSceneModelType("Transform");
  rightColumn->addWidget(this->TransformedTreeView);
  applyLayout->addLayout(rightColumn);
  layout->addWidget(this->TransformedCollapsibleButton);

  // Convert
  this->ConvertCollapsibleButton = new ctkCollapsibleButton(widget);
  this->ConvertCollapsibleButton->setObjectName("ConvertCollapsibleButton");
  this->ConvertCollapsibleButton->setText(tr("Convert"));
  this->ConvertCollapsibleButton->setCollapsed(true);
  QFormLayout* convertLayout = new QFormLayout(this->ConvertCollapsibleButton);
  this->ConvertReferenceVolumeNodeComboBox = new qKSDLNodeComboBox(this->ConvertCollapsibleButton);
  this->ConvertReferenceVolumeNodeComboBox->setObjectName("ConvertReferenceVolumeNodeComboBox");
  this->ConvertReferenceVolumeNodeComboBox->setNodeTypes(QStringList() << "vtkKSDLVolumeNode");
  this->ConvertReferenceVolumeNodeComboBox->setNoneEnabled(false);
  this->ConvertReferenceVolumeNodeComboBox->setAddEnabled(false);
  this->ConvertReferenceVolumeNodeComboBox->setRemoveEnabled(true);
  this->ConvertReferenceVolumeNodeComboBox->setRenameEnabled(true);
  this->ConvertReferenceVolumeNodeComboBox->setEditEnabled(false);
  this->ConvertReferenceVolumeNodeComboBox->setToolTip(
    tr("Volume that defines origin, spacing, and axis directions of the exported displacement field. If the "
       "reference volume is under a non-linear transform then the non-transformed geometry is used as reference."));
  convertLayout->addRow(tr("Reference volume:"), this->ConvertReferenceVolumeNodeComboBox);
  this->ConvertOutputDisplacementFieldNodeComboBox = new qKSDLNodeComboBox(this->ConvertCollapsibleButton);
  this->ConvertOutputDisplacementFieldNodeComboBox->setObjectName("ConvertOutputDisplacementFieldNodeComboBox");
  this->ConvertOutputDisplacementFieldNodeComboBox->setNodeTypes(QStringList() << "vtkKSDLTransformNode"
                                                                               << "vtkKSDLScalarVolumeNode"
                                                                               << "vtkKSDLVectorVolumeNode");
  this->ConvertOutputDisplacementFieldNodeComboBox->sortFilterProxyModel()->setShowChildNodeTypes(false);
  this->ConvertOutputDisplacementFieldNodeComboBox->setNoneEnabled(true);
  this->ConvertOutputDisplacementFieldNodeComboBox->setAddEnabled(true);
  this->ConvertOutputDisplacementFieldNodeComboBox->setRemoveEnabled(true);
  this->ConvertOutputDisplacementFieldNodeComboBox->setRenameEnabled(true);
  this->ConvertOutputDisplacementFieldNodeComboBox->setEditEnabled(false);
  this->ConvertOutputDisplacementFieldNodeComboBox->setBaseName(tr("Displacement Field"), QString());
  this->ConvertOutputDisplacementFieldNodeComboBox->setToolTip(
    tr("Volume or transform node that will store the displacement field. If scalar volume node is chosen then only "
       "displacement magnitude is saved. In vector volume or transform node 3D displacement vector is saved."));
  convertLayout->addRow(tr("Output displacement field:"), this->ConvertOutputDisplacementFieldNodeComboBox);
  this->ConvertPushButton = new QPushButton(tr("Apply"), this->ConvertCollapsibleButton);
  this->ConvertPushButton->setObjectName("ConvertPushButton");
  convertLayout->addRow(this->ConvertPushButton);
  layout->addWidget(this->ConvertCollapsibleButton);

  this->BottomSpacer = new QSpacerItem(1, 1, QSizePolicy::Fixed, QSizePolicy::Expanding);
  layout->addItem(this->BottomSpacer);

  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TransformableTreeView,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TransformedTreeView,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TransformDisplayNodeWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TranslationSliders,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TransformInfoWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ConvertOutputDisplacementFieldNodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ConvertReferenceVolumeNodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->CenterOfTransformationCoordinatesWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TransformNodeSelector,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(this->TranslationSliders, SIGNAL(valuesChanged()), this->RotationSliders,
    SLOT(resetUnactiveSliders()));
}

//-----------------------------------------------------------------------------
QList<vtkSmartPointer<vtkKSDLTransformableNode>> qTarnelTransformsModuleWidgetPrivate::selectedNodes(
  qKSDLTreeView* tree) const
{
  QList<vtkSmartPointer<vtkKSDLTransformableNode>> nodes;
  if (!tree || !tree->selectionModel())
  {
    return nodes;
  }
  const QModelIndexList rows = qKSDLTreeView::removeChildren(tree->selectionModel()->selectedRows(0));
  for (const QModelIndex& row : rows)
  {
    vtkKSDLTransformableNode* node =
      vtkKSDLTransformableNode::SafeDownCast(tree->sortFilterProxyModel()->ksdlNodeFromIndex(row));
    if (node)
    {
      nodes << node;
    }
  }
  return nodes;
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidgetPrivate::updateHardenButton()
{
  const bool enabled = this->CurrentTransform && !this->selectedNodes(this->TransformedTreeView).isEmpty();
  this->HardenToolButton->setEnabled(enabled);
  this->HardenToolButton->setToolTip(
    enabled ? qTarnelTransformsModuleWidget::tr("Harden transform")
            : qTarnelTransformsModuleWidget::tr("Harden transform: select the nodes to harden in the "
                                                "\"Transformed\" list"));
}

//-----------------------------------------------------------------------------
qTarnelTransformsModuleWidget::qTarnelTransformsModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTransformsModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelTransformsModuleWidget::~qTarnelTransformsModuleWidget()
{
  Q_D(qTarnelTransformsModuleWidget);
  // The private part goes before the trees: their selection no longer
  // reaches it while they are taken down.
  if (d->TransformedTreeView && d->TransformedTreeView->selectionModel())
  {
    disconnect(d->TransformedTreeView->selectionModel(), nullptr, this, nullptr);
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::setup()
{
  Q_D(qTarnelTransformsModuleWidget);
  this->Superclass::setup();
  d->setupUi(this);

  d->CopyAction = new QAction(QIcon(":Icons/Medium/TarnelEditCopy.png"), tr("Copy"), this);
  d->CopyAction->setObjectName("CopyAction");
  d->CopyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  d->CopyAction->setShortcuts(QKeySequence::Copy);
  d->CopyAction->setToolTip(tr("Copy"));
  this->addAction(d->CopyAction);
  d->PasteAction = new QAction(QIcon(":Icons/Medium/TarnelEditPaste.png"), tr("Paste"), this);
  d->PasteAction->setObjectName("PasteAction");
  d->PasteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  d->PasteAction->setShortcuts(QKeySequence::Paste);
  d->PasteAction->setToolTip(tr("Paste"));
  this->addAction(d->PasteAction);

  connect(d->TransformNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(onNodeSelected(vtkKSDLNode*)));
  // The bottom row of a linear transform's matrix is always 0 0 0 1: it is
  // shown greyed out and cannot be edited.
  d->MatrixWidget->setRange(-1e10, 1e10);
  for (int column = 0; column < 4; ++column)
  {
    if (QTableWidgetItem* cell = d->MatrixWidget->item(3, column))
    {
      cell->setFlags(cell->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsEditable));
    }
  }
  d->RotationSliders->setSingleStep(0.1);
  d->RotationSliders->setDecimals(1);
  connect(d->TranslateFirstToolButton, SIGNAL(toggled(bool)), this, SLOT(onTranslateFirstButtonPressed(bool)));
  connect(d->IdentityPushButton, SIGNAL(clicked()), this, SLOT(identity()));
  connect(d->InvertPushButton, SIGNAL(clicked()), this, SLOT(invert()));
  connect(d->SplitPushButton, SIGNAL(clicked()), this, SLOT(split()));
  connect(d->CenterOfTransformationCoordinatesComboBox, SIGNAL(currentIndexChanged(int)), this,
    SLOT(updateCenterOfTransformationWidgets()));
  connect(d->CenterOfTransformationCoordinatesWidget, SIGNAL(coordinatesChanged(double*)), this,
    SLOT(onCenterOfTransformationChanged()));
  connect(d->ResetCenterOfTransformationButton, SIGNAL(clicked()), this, SLOT(resetCenterOfTransformation()));
  connect(d->TransformToolButton, SIGNAL(clicked()), this, SLOT(transformSelectedNodes()));
  connect(d->UntransformToolButton, SIGNAL(clicked()), this, SLOT(untransformSelectedNodes()));
  connect(d->HardenToolButton, SIGNAL(clicked()), this, SLOT(hardenSelectedNodes()));
  connect(d->TransformedTreeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
    [d]() { d->updateHardenButton(); });
  d->updateHardenButton();
  connect(d->DisplayCollapsibleButton, SIGNAL(clicked(bool)), this, SLOT(onDisplaySectionClicked(bool)));
  connect(d->TransformedCollapsibleButton, SIGNAL(clicked(bool)), this, SLOT(onTransformableSectionClicked(bool)));
  d->CopyTransformToolButton->setDefaultAction(d->CopyAction);
  d->PasteTransformToolButton->setDefaultAction(d->PasteAction);
  connect(d->CopyAction, SIGNAL(triggered()), this, SLOT(copyTransform()));
  connect(d->PasteAction, SIGNAL(triggered()), this, SLOT(pasteTransform()));
  d->TransformToolButton->setIcon(this->style()->standardIcon(QStyle::SP_ArrowRight));
  d->UntransformToolButton->setIcon(this->style()->standardIcon(QStyle::SP_ArrowLeft));

  connect(d->ConvertPushButton, SIGNAL(clicked()), this, SLOT(convert()));
  connect(d->ConvertReferenceVolumeNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(updateConvertButtonState()));
  connect(d->ConvertOutputDisplacementFieldNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(updateConvertButtonState()));

  this->onTransformableSectionClicked(!d->TransformedCollapsibleButton->collapsed());
  this->onNodeSelected(nullptr);
  this->updateConvertButtonState();
}

//-----------------------------------------------------------------------------
qKSDLTransformSliders::CoordinateReferenceType qTarnelTransformsModuleWidget::coordinateReference() const
{
  Q_D(const qTarnelTransformsModuleWidget);
  return d->TranslateFirstToolButton && d->TranslateFirstToolButton->isChecked() ? qKSDLTransformSliders::LOCAL
                                                                                 : qKSDLTransformSliders::GLOBAL;
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qTarnelTransformsModuleWidget);
  this->Superclass::setKSDLScene(scene);
  if (d->TransformableTreeView)
  {
    d->TransformableTreeView->setRootIndex(d->TransformableTreeView->sortFilterProxyModel()->ksdlSceneIndex());
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::enter()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (vtkKSDLSubjectHierarchyNode* shNode = d->TransformNodeSelector->subjectHierarchyNode())
  {
    this->qvtkReconnect(shNode, vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemDisplayModifiedEvent, this,
      SLOT(onSubjectHierarchyItemModified(vtkObject*, void*)));
  }
  else
  {
    qCritical() << Q_FUNC_INFO << ": Invalid subject hierarchy";
  }
  if (!d->TransformNodeSelector->currentNode())
  {
    vtkKSDLNode* first = d->TransformNodeSelector->findFirstNodeByClass("vtkKSDLTransformNode");
    if (first)
    {
      d->TransformNodeSelector->setCurrentNode(first);
    }
  }
  this->Superclass::enter();
}

//-----------------------------------------------------------------------------
bool qTarnelTransformsModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  Q_D(qTarnelTransformsModuleWidget);
  Q_UNUSED(role);
  Q_UNUSED(context);
  if (vtkKSDLTransformNode::SafeDownCast(node))
  {
    d->TransformNodeSelector->setCurrentNode(node);
    return true;
  }
  vtkKSDLDisplayNode* displayNode = vtkKSDLDisplayNode::SafeDownCast(node);
  if (displayNode && displayNode->IsA("vtkKSDLTransformDisplayNode"))
  {
    vtkKSDLTransformNode* transform = vtkKSDLTransformNode::SafeDownCast(displayNode->GetDisplayableNode());
    if (transform)
    {
      d->TransformNodeSelector->setCurrentNode(transform);
      return true;
    }
  }
  return false;
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::onTranslateFirstButtonPressed(bool on)
{
  Q_D(qTarnelTransformsModuleWidget);
  const qKSDLTransformSliders::CoordinateReferenceType reference =
    on ? qKSDLTransformSliders::LOCAL : qKSDLTransformSliders::GLOBAL;
  d->TranslationSliders->setCoordinateReference(reference);
  d->RotationSliders->setCoordinateReference(reference);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::onNodeSelected(vtkKSDLNode* node)
{
  Q_D(qTarnelTransformsModuleWidget);
  vtkKSDLTransformNode* transform = vtkKSDLTransformNode::SafeDownCast(node);
  this->qvtkReconnect(d->CurrentTransform, transform, vtkKSDLTransformableNode::TransformModifiedEvent, this,
    SLOT(onKSDLTransformNodeModified(vtkObject*)));
  if (transform && !d->CurrentTransform)
  {
    d->TransformedCollapsibleButton->setCollapsed(false);
  }
  d->CurrentTransform = transform;
  const bool linear = transform && transform->IsLinear();

  d->InvertPushButton->setEnabled(transform != nullptr);
  d->TransformToolButton->setEnabled(transform != nullptr);
  d->UntransformToolButton->setEnabled(transform != nullptr);
  d->updateHardenButton();
  d->TransformableTreeView->setEnabled(transform != nullptr);
  d->TransformedTreeView->setEnabled(transform != nullptr);
  d->ConvertCollapsibleButton->setEnabled(transform != nullptr);

  d->TranslateFirstToolButton->setEnabled(linear);
  d->IdentityPushButton->setEnabled(linear);
  d->MatrixViewGroupBox->setEnabled(linear);
  if (transform)
  {
    d->MatrixViewGroupBox->setVisible(linear);
    d->TranslationSliders->setVisible(linear);
    d->RotationSliders->setVisible(linear);
    d->TranslateFirstToolButton->setVisible(linear);
    d->CopyTransformToolButton->setVisible(linear);
    d->PasteTransformToolButton->setVisible(linear);
  }
  d->SplitPushButton->setVisible(transform && transform->IsComposite());

  d->TranslationSliders->setKSDLTransformNode(transform);
  d->RotationSliders->setKSDLTransformNode(transform);
  d->MatrixWidget->setKSDLTransformNode(transform);
  d->TransformDisplayNodeWidget->setKSDLTransformNode(transform);
  d->TransformInfoWidget->setKSDLTransformNode(transform);

  d->TransformedTreeView->setNodeTypes(transform ? QStringList() : QStringList() << "vtkKSDLNotANode");
  d->TransformedTreeView->setRootNode(transform);
  d->TransformableTreeView->sortFilterProxyModel()->setHiddenNodeIDs(
    transform ? QStringList() << QString::fromUtf8(transform->GetID()) : QStringList());
  this->updateConvertButtonState();
  if (!transform || !vtkKSDLTransformDisplayNode::SafeDownCast(transform->GetDisplayNode()))
  {
    d->DisplayCollapsibleButton->setCollapsed(true);
  }

  this->updateCenterOfTransformationWidgets();
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::onKSDLTransformNodeModified(vtkObject* caller)
{
  Q_D(qTarnelTransformsModuleWidget);
  vtkKSDLTransformNode* transform = vtkKSDLTransformNode::SafeDownCast(caller);
  if (!transform)
  {
    return;
  }
  const bool linear = transform->IsLinear();
  d->TranslateFirstToolButton->setEnabled(linear);
  d->IdentityPushButton->setEnabled(linear);
  d->MatrixViewGroupBox->setEnabled(linear);
  d->MatrixViewGroupBox->setVisible(linear);
  d->TranslationSliders->setVisible(linear);
  d->RotationSliders->setVisible(linear);
  d->TranslateFirstToolButton->setVisible(linear);
  d->CopyTransformToolButton->setVisible(linear);
  d->PasteTransformToolButton->setVisible(linear);
  d->SplitPushButton->setVisible(transform->IsComposite());
  this->updateCenterOfTransformationWidgets();
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::updateCenterOfTransformationWidgets()
{
  Q_D(qTarnelTransformsModuleWidget);
  vtkKSDLTransformNode* transform = d->CurrentTransform;
  const bool linear = transform && transform->IsLinear();
  d->CenterOfTransformationGroupBox->setEnabled(linear);
  d->CenterOfTransformationGroupBox->setVisible(linear);
  if (!linear)
  {
    return;
  }
  double center[3] = { 0.0, 0.0, 0.0 };
  transform->GetCenterOfTransformation(center);
  if (d->CenterOfTransformationCoordinatesComboBox->currentIndex() == 0)
  {
    vtkNew<vtkGeneralTransform> toWorld;
    transform->GetTransformToWorld(toWorld);
    toWorld->Update();
    toWorld->TransformPoint(center, center);
  }
  QSignalBlocker blocker(d->CenterOfTransformationCoordinatesWidget);
  d->CenterOfTransformationCoordinatesWidget->setCoordinates(center);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::onCenterOfTransformationChanged()
{
  Q_D(qTarnelTransformsModuleWidget);
  vtkKSDLTransformNode* transform = d->CurrentTransform;
  if (!transform || !transform->IsLinear())
  {
    return;
  }
  const double* edited = d->CenterOfTransformationCoordinatesWidget->coordinates();
  double center[3] = { edited[0], edited[1], edited[2] };
  if (d->CenterOfTransformationCoordinatesComboBox->currentIndex() != 1)
  {
    vtkNew<vtkGeneralTransform> fromWorld;
    transform->GetTransformFromWorld(fromWorld);
    fromWorld->Update();
    fromWorld->TransformPoint(center, center);
  }
  transform->SetCenterOfTransformation(center);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::resetCenterOfTransformation()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (d->CurrentTransform)
  {
    d->CurrentTransform->SetCenterOfTransformation(0.0, 0.0, 0.0);
    this->updateCenterOfTransformationWidgets();
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::identity()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (!d->CurrentTransform || !d->CurrentTransform->IsLinear())
  {
    return;
  }
  d->RotationSliders->resetUnactiveSliders();
  d->TranslationSliders->resetUnactiveSliders();
  vtkNew<vtkMatrix4x4> matrix;
  d->CurrentTransform->SetMatrixTransformToParent(matrix);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::invert()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (!d->CurrentTransform)
  {
    return;
  }
  d->RotationSliders->resetUnactiveSliders();
  d->TranslationSliders->resetUnactiveSliders();
  const int wasModifying = d->CurrentTransform->StartModify();
  d->CurrentTransform->Inverse();
  d->CurrentTransform->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::split()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (d->CurrentTransform)
  {
    d->CurrentTransform->Split();
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::copyTransform()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (!d->CurrentTransform)
  {
    return;
  }
  vtkLinearTransform* linear = vtkLinearTransform::SafeDownCast(d->CurrentTransform->GetTransformToParent());
  if (!linear)
  {
    qWarning() << "Unable to cast parent transform as a vtkLinearTransform";
    return;
  }
  linear->Update();
  const std::string text = vtkExtrasMathUtilities::ToString(linear->GetMatrix(), " ", "\n");
  QApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::pasteTransform()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (!d->CurrentTransform)
  {
    return;
  }
  const std::string text = QApplication::clipboard()->text(QClipboard::Clipboard).toStdString();
  vtkNew<vtkMatrix4x4> matrix;
  if (!vtkExtrasMathUtilities::FromString(text, matrix, "(\\ |\\,|\\:|\\;|\t|\n|\\[|\\])"))
  {
    qWarning() << "Cannot convert pasted string to matrix.";
    return;
  }
  for (int column = 0; column < 4; ++column)
  {
    const double wanted = column == 3 ? 1.0 : 0.0;
    if (matrix->GetElement(3, column) != wanted)
    {
      matrix->SetElement(3, column, wanted);
    }
  }
  d->CurrentTransform->SetMatrixTransformToParent(matrix);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::transformSelectedNodes()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (!d->CurrentTransform)
  {
    return;
  }
  for (vtkKSDLTransformableNode* node : d->selectedNodes(d->TransformableTreeView))
  {
    // A node that would become its own ancestor is refused by the node.
    if (!node->SetAndObserveTransformNodeID(d->CurrentTransform->GetID()))
    {
      qWarning() << "Cannot apply" << d->CurrentTransform->GetName() << "to" << node->GetName()
                 << ": the transform would become its own parent";
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::untransformSelectedNodes()
{
  Q_D(qTarnelTransformsModuleWidget);
  for (vtkKSDLTransformableNode* node : d->selectedNodes(d->TransformedTreeView))
  {
    node->SetAndObserveTransformNodeID(nullptr);
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::hardenSelectedNodes()
{
  Q_D(qTarnelTransformsModuleWidget);
  QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  QStringList refused;
  for (vtkKSDLTransformableNode* node : d->selectedNodes(d->TransformedTreeView))
  {
    const QString refusal = QString::fromStdString(node->GetHardenTransformRefusal());
    if (!refusal.isEmpty() || !vtkTarnelTransformLogic::hardenTransform(node))
    {
      const QString name = QString::fromUtf8(node->GetName() ? node->GetName() : "");
      refused << (refusal.isEmpty() ? tr("\"%1\" (see the application log)").arg(name)
                                    : tr("\"%1\": %2").arg(name, refusal));
    }
  }
  QApplication::restoreOverrideCursor();
  if (!refused.isEmpty())
  {
    // The nodes refused keep their transform.
    QMessageBox* box = new QMessageBox(QMessageBox::Warning, tr("Harden transform"),
      tr("The transform was not hardened onto:\n%1").arg(refused.join("\n")), QMessageBox::Ok, this);
    qTarnelApplication::runModal(box);
    box->deleteLater();
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::onTransformableSectionClicked(bool expanded)
{
  Q_D(qTarnelTransformsModuleWidget);
  if (expanded)
  {
    d->BottomSpacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  else
  {
    d->BottomSpacer->changeSize(1, 1, QSizePolicy::Fixed, QSizePolicy::Expanding);
  }
  if (this->layout())
  {
    this->layout()->invalidate();
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::exit()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (vtkKSDLSubjectHierarchyNode* shNode = d->TransformNodeSelector->subjectHierarchyNode())
  {
    this->qvtkDisconnect(shNode, vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemDisplayModifiedEvent, this,
      SLOT(onSubjectHierarchyItemModified(vtkObject*, void*)));
  }
  else
  {
    qCritical() << Q_FUNC_INFO << ": Invalid subject hierarchy";
  }
  this->Superclass::exit();
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::onSubjectHierarchyItemModified(vtkObject* caller, void* callData)
{
  Q_D(qTarnelTransformsModuleWidget);
  Q_UNUSED(caller);
  Q_UNUSED(callData);
  // Display changes made elsewhere (the eye icon of the tree) show here too.
  d->TransformDisplayNodeWidget->setKSDLTransformNode(d->CurrentTransform.GetPointer());
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::onDisplaySectionClicked(bool expanded)
{
  Q_D(qTarnelTransformsModuleWidget);
  vtkKSDLTransformNode* transform = d->CurrentTransform;
  if (!expanded || !transform || vtkKSDLTransformDisplayNode::SafeDownCast(transform->GetDisplayNode()))
  {
    return;
  }
  transform->CreateDefaultDisplayNodes();
  d->TransformDisplayNodeWidget->setKSDLTransformNode(transform);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::updateConvertButtonState()
{
  Q_D(qTarnelTransformsModuleWidget);
  d->ConvertPushButton->setEnabled(d->CurrentTransform && d->ConvertReferenceVolumeNodeComboBox->currentNode() &&
                                   d->ConvertOutputDisplacementFieldNodeComboBox->currentNode());
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::convert()
{
  Q_D(qTarnelTransformsModuleWidget);
  vtkKSDLTransformNode* transform = d->CurrentTransform;
  if (!transform)
  {
    qWarning() << "qTarnelTransformsModuleWidget::convert failed: KSDLTransformNode is invalid";
    return;
  }
  vtkKSDLVolumeNode* reference = vtkKSDLVolumeNode::SafeDownCast(d->ConvertReferenceVolumeNodeComboBox->currentNode());
  if (!reference)
  {
    qWarning() << "qTarnelTransformsModuleWidget::convert failed: reference volume node is invalid";
    return;
  }
  vtkKSDLNode* output = d->ConvertOutputDisplacementFieldNodeComboBox->currentNode();
  if (!output)
  {
    return;
  }
  QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  bool success = false;
  if (vtkKSDLVectorVolumeNode* vectors = vtkKSDLVectorVolumeNode::SafeDownCast(output))
  {
    success = vtkTarnelTransformLogic::CreateDisplacementVolumeFromTransform(transform, reference, false, vectors);
  }
  else if (vtkKSDLScalarVolumeNode* magnitudes = vtkKSDLScalarVolumeNode::SafeDownCast(output))
  {
    success = vtkTarnelTransformLogic::CreateDisplacementVolumeFromTransform(transform, reference, true, magnitudes);
  }
  else if (vtkKSDLTransformNode* grid = vtkKSDLTransformNode::SafeDownCast(output))
  {
    success = vtkTarnelTransformLogic::ConvertToGridTransform(transform, reference, grid);
  }
  else
  {
    qWarning() << "qTarnelTransformsModuleWidget::convert failed: invalid output node type";
  }
  QApplication::restoreOverrideCursor();
  if (!success)
  {
    QMessageBox::warning(this, tr("Conversion failed"),
      tr("Failed to convert transform. See application log for details."));
  }
}
