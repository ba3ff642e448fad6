#include "qKSDLColorLegendDisplayNodeWidget.h"

#include <qKSDLDisplayNodeViewComboBox.h>

#include <ctkCheckBox.h>
#include <ctkCollapsibleGroupBox.h>
#include <ctkDoubleSlider.h>
#include <ctkDynamicSpacer.h>
#include <ctkVTKTextPropertyWidget.h>

#include <vtkKSDLColorLegendDisplayNode.h>

#include <vtkCommand.h>
#include <vtkWeakPointer.h>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDebug>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{
QString tr(const char* text)
{
  return QCoreApplication::translate("qKSDLColorLegendDisplayNodeWidget", text);
}

/// The warning of a control handler that runs without a node.
void warnMissingNode(const char* signature)
{
  qWarning().noquote() << signature << "failed: Invalid color legend display node";
}
} // namespace

//-----------------------------------------------------------------------------
class qKSDLColorLegendDisplayNodeWidgetPrivate
{
public:
  void setupUi(qKSDLColorLegendDisplayNodeWidget* widget);
  ctkDoubleSlider* newSlider(QWidget* parent, const char* name, const QString& toolTip);
  QLabel* newLabel(QWidget* parent, const char* name, const QString& text);

  ctkCheckBox* ColorLegendVisibilityCheckBox = nullptr;
  qKSDLDisplayNodeViewComboBox* DisplayNodeViewComboBox = nullptr;
  QLineEdit* TitleTextLineEdit = nullptr;
  QRadioButton* UseScalarValueAsLabelTextRadioButton = nullptr;
  QRadioButton* UseColorNameAsLabelTextRadioButton = nullptr;
  QButtonGroup* LabelTextButtonGroup = nullptr;
  QSpinBox* NumberOfLabelsSpinBox = nullptr;
  QSpinBox* MaxNumberOfColorsSpinBox = nullptr;
  QRadioButton* VerticalOrientationRadioButton = nullptr;
  QRadioButton* HorizontalOrientationRadioButton = nullptr;
  QButtonGroup* ColorLegendOrientationButtonGroup = nullptr;
  ctkDoubleSlider* PositionXSlider = nullptr;
  ctkDoubleSlider* PositionYSlider = nullptr;
  ctkDoubleSlider* ShortSideSizeSlider = nullptr;
  ctkDoubleSlider* LongSideSizeSlider = nullptr;
  ctkVTKTextPropertyWidget* TitleTextPropertyWidget = nullptr;
  ctkVTKTextPropertyWidget* LabelTextPropertyWidget = nullptr;

  vtkWeakPointer<vtkKSDLColorLegendDisplayNode> ColorLegendDisplayNode;
};

//-----------------------------------------------------------------------------
QLabel* qKSDLColorLegendDisplayNodeWidgetPrivate::newLabel(QWidget* parent, const char* name, const QString& text)
{
  QLabel* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

//-----------------------------------------------------------------------------
ctkDoubleSlider* qKSDLColorLegendDisplayNodeWidgetPrivate::newSlider(QWidget* parent, const char* name,
  const QString& toolTip)
{
  ctkDoubleSlider* slider = new ctkDoubleSlider(parent);
  slider->setObjectName(name);
  slider->setOrientation(Qt::Horizontal);
  slider->setRange(0., 1.);
  slider->setSingleStep(0.01);
  slider->setPageStep(0.1);
  slider->setToolTip(toolTip);
  return slider;
}

//-----------------------------------------------------------------------------
void qKSDLColorLegendDisplayNodeWidgetPrivate::setupUi(qKSDLColorLegendDisplayNodeWidget* widget)
{
  if (widget->objectName().isEmpty())
  {
    widget->setObjectName("qKSDLColorLegendDisplayNodeWidget");
  }
  widget->resize(356, 374);
  widget->setWindowTitle(tr("Color Legend"));
  widget->setWindowIcon(QIcon("../Icons/Colors.png"));
  QFormLayout* form = new QFormLayout(widget);
  form->setObjectName("formLayout");
  form->setContentsMargins(0, 0, 0, 0);

  // Visibility.
  this->ColorLegendVisibilityCheckBox = new ctkCheckBox(widget);
  this->ColorLegendVisibilityCheckBox->setObjectName("ColorLegendVisibilityCheckBox");
  // Checked (legend shown) draws the open eye, unchecked the closed one.
  QIcon visibilityIcon;
  visibilityIcon.addFile(":/Icons/VisibleOn.png", QSize(), QIcon::Normal, QIcon::On);
  visibilityIcon.addFile(":/Icons/VisibleOff.png", QSize(), QIcon::Normal, QIcon::Off);
  this->ColorLegendVisibilityCheckBox->setIndicatorIcon(visibilityIcon);
  this->ColorLegendVisibilityCheckBox->setIndicatorIconSize(QSize(21, 21));
  form->addRow(this->newLabel(widget, "VisibilityLabel", tr("Visibility:")), this->ColorLegendVisibilityCheckBox);

  // Views.
  this->DisplayNodeViewComboBox = new qKSDLDisplayNodeViewComboBox(widget);
  this->DisplayNodeViewComboBox->setObjectName("DisplayNodeViewComboBox");
  form->addRow(this->newLabel(widget, "DisplayedOnViewLabel", tr("View:")), this->DisplayNodeViewComboBox);

  // Title.
  this->TitleTextLineEdit = new QLineEdit(widget);
  this->TitleTextLineEdit->setObjectName("TitleTextLineEdit");
  form->addRow(this->newLabel(widget, "TitleTextLabel", tr("Title:")), this->TitleTextLineEdit);

  // Label text: values or colour names.
  QHBoxLayout* labelTextLayout = new QHBoxLayout;
  labelTextLayout->setObjectName("horizontalLayout_6");
  this->UseScalarValueAsLabelTextRadioButton = new QRadioButton(tr("Value"), widget);
  this->UseScalarValueAsLabelTextRadioButton->setObjectName("UseScalarValueAsLabelTextRadioButton");
  this->UseScalarValueAsLabelTextRadioButton->setToolTip(tr("Show numeric value as label text"));
  this->UseScalarValueAsLabelTextRadioButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  this->UseScalarValueAsLabelTextRadioButton->setChecked(true);
  this->UseColorNameAsLabelTextRadioButton = new QRadioButton(tr("Color name"), widget);
  this->UseColorNameAsLabelTextRadioButton->setObjectName("UseColorNameAsLabelTextRadioButton");
  this->UseColorNameAsLabelTextRadioButton->setToolTip(tr("Show color name as label text"));
  this->LabelTextButtonGroup = new QButtonGroup(widget);
  this->LabelTextButtonGroup->setObjectName("LabelTextButtonGroup");
  this->LabelTextButtonGroup->setExclusive(true);
  this->LabelTextButtonGroup->addButton(this->UseScalarValueAsLabelTextRadioButton);
  this->LabelTextButtonGroup->addButton(this->UseColorNameAsLabelTextRadioButton);
  labelTextLayout->addWidget(this->UseScalarValueAsLabelTextRadioButton);
  labelTextLayout->addWidget(this->UseColorNameAsLabelTextRadioButton);
  form->addRow(this->newLabel(widget, "LabelTextLabel", tr("Label text:")), labelTextLayout);

  // Number of labels and of colours.
  this->NumberOfLabelsSpinBox = new QSpinBox(widget);
  this->NumberOfLabelsSpinBox->setObjectName("NumberOfLabelsSpinBox");
  this->NumberOfLabelsSpinBox->setRange(0, 64);
  this->NumberOfLabelsSpinBox->setValue(10);
  this->NumberOfLabelsSpinBox->setToolTip(
    tr("Number of labels to display. Only applicable if values are used as label text (not color name)."));
  form->addRow(this->newLabel(widget, "NumberOfLabelsLabel", tr("Number of labels:")), this->NumberOfLabelsSpinBox);
  this->MaxNumberOfColorsSpinBox = new QSpinBox(widget);
  this->MaxNumberOfColorsSpinBox->setObjectName("MaxNumberOfColorsSpinBox");
  this->MaxNumberOfColorsSpinBox->setRange(2, 9999);
  this->MaxNumberOfColorsSpinBox->setValue(256);
  this->MaxNumberOfColorsSpinBox->setToolTip(
    tr("Maximum number of colors displayed. Reduce the number to see discrete colors instead of a continuous color "
       "gradient. Only applicable if values are used as label text (not color name)."));
  form->addRow(this->newLabel(widget, "MaxNumberOfColorsLabel", tr("Number of colors:")),
    this->MaxNumberOfColorsSpinBox);

  // Orientation.
  QHBoxLayout* orientationLayout = new QHBoxLayout;
  orientationLayout->setObjectName("horizontalLayout_4");
  this->VerticalOrientationRadioButton = new QRadioButton(tr("Vertical"), widget);
  this->VerticalOrientationRadioButton->setObjectName("VerticalOrientationRadioButton");
  this->VerticalOrientationRadioButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  this->VerticalOrientationRadioButton->setChecked(true);
  this->HorizontalOrientationRadioButton = new QRadioButton(tr("Horizontal"), widget);
  this->HorizontalOrientationRadioButton->setObjectName("HorizontalOrientationRadioButton");
  this->ColorLegendOrientationButtonGroup = new QButtonGroup(widget);
  this->ColorLegendOrientationButtonGroup->setObjectName("ColorLegendOrientationButtonGroup");
  this->ColorLegendOrientationButtonGroup->setExclusive(true);
  this->ColorLegendOrientationButtonGroup->addButton(this->VerticalOrientationRadioButton);
  this->ColorLegendOrientationButtonGroup->addButton(this->HorizontalOrientationRadioButton);
  orientationLayout->addWidget(this->VerticalOrientationRadioButton);
  orientationLayout->addWidget(this->HorizontalOrientationRadioButton);
  form->addRow(this->newLabel(widget, "ColorLegendOrientationLabel", tr("Orientation:")), orientationLayout);

  // Position within the view.
  const QString horizontalTip = tr("Horizontal position of the color legend");
  const QString verticalTip = tr("Vertical position of the color legend");
  QHBoxLayout* positionLayout = new QHBoxLayout;
  positionLayout->setObjectName("horizontalLayout_5");
  QLabel* hLabel = this->newLabel(widget, "label", tr("H:"));
  hLabel->setToolTip(horizontalTip);
  this->PositionXSlider = this->newSlider(widget, "PositionXSlider", horizontalTip);
  QLabel* vLabel = this->newLabel(widget, "label_2", tr("V:"));
  vLabel->setToolTip(verticalTip);
  this->PositionYSlider = this->newSlider(widget, "PositionYSlider", verticalTip);
  positionLayout->addWidget(hLabel);
  positionLayout->addWidget(this->PositionXSlider);
  positionLayout->addWidget(vLabel);
  positionLayout->addWidget(this->PositionYSlider);
  form->addRow(this->newLabel(widget, "PositionWithinViewLabel", tr("Position:")), positionLayout);

  // Size relative to the view.
  const QString shortTip = tr("Short side length of the color legend, relative to view size");
  const QString longTip = tr("Long side length of the color legend, relative to view size");
  QHBoxLayout* sizeLayout = new QHBoxLayout;
  sizeLayout->setObjectName("horizontalLayout_3");
  QLabel* sLabel = this->newLabel(widget, "label_4", tr("S:"));
  sLabel->setToolTip(shortTip);
  this->ShortSideSizeSlider = this->newSlider(widget, "ShortSideSizeSlider", shortTip);
  QLabel* lLabel = this->newLabel(widget, "label_3", tr("L:"));
  lLabel->setToolTip(longTip);
  this->LongSideSizeSlider = this->newSlider(widget, "LongSideSizeSlider", longTip);
  sizeLayout->addWidget(sLabel);
  sizeLayout->addWidget(this->ShortSideSizeSlider);
  sizeLayout->addWidget(lLabel);
  sizeLayout->addWidget(this->LongSideSizeSlider);
  form->addRow(this->newLabel(widget, "DimensionsLabel", tr("Size:")), sizeLayout);

  // Text properties of the title and of the labels.
  ctkCollapsibleGroupBox* titleGroup = new ctkCollapsibleGroupBox(widget);
  titleGroup->setObjectName("TitlePropertiesGroupBox");
  titleGroup->setTitle(tr("Title properties"));
  QVBoxLayout* titleLayout = new QVBoxLayout(titleGroup);
  titleLayout->setObjectName("verticalLayout");
  this->TitleTextPropertyWidget = new ctkVTKTextPropertyWidget(titleGroup);
  this->TitleTextPropertyWidget->setObjectName("TitleTextPropertyWidget");
  this->TitleTextPropertyWidget->setTextVisible(false);
  titleLayout->addWidget(this->TitleTextPropertyWidget);
  titleGroup->setCollapsed(true);
  form->addRow(titleGroup);

  ctkCollapsibleGroupBox* labelGroup = new ctkCollapsibleGroupBox(widget);
  labelGroup->setObjectName("LabelPropertiesGroupBox");
  labelGroup->setTitle(tr("Label properties"));
  QFormLayout* labelLayout = new QFormLayout(labelGroup);
  labelLayout->setObjectName("formLayout_3");
  this->LabelTextPropertyWidget = new ctkVTKTextPropertyWidget(labelGroup);
  this->LabelTextPropertyWidget->setObjectName("LabelTextPropertyWidget");
  this->LabelTextPropertyWidget->setSizeVisible(false);
  this->LabelTextPropertyWidget->setTextLabel(tr("Format:"));
  labelLayout->addRow(this->LabelTextPropertyWidget);
  labelGroup->setCollapsed(true);
  form->addRow(labelGroup);

  ctkDynamicSpacer* spacer = new ctkDynamicSpacer(widget);
  spacer->setObjectName("DynamicSpacer");
  spacer->setActiveSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding));
  form->addRow(spacer, static_cast<QWidget*>(nullptr));

  if (QLineEdit* formatEdit = this->LabelTextPropertyWidget->findChild<QLineEdit*>("TextLineEdit"))
  {
    formatEdit->setToolTip(tr("<html><head><body>Format field uses printf function syntax. Example formats:<br>"
                              "    - display with 1 fractional digits: <b>%.1f</b><br>"
                              "    - display integer: <b>%.0f</b><br>"
                              "    - display with 4 significant digits: <b>%.4g</b><br>"
                              "    - string label annotation: <b>%s</b></body></html>"));
  }
}

//-----------------------------------------------------------------------------
qKSDLColorLegendDisplayNodeWidget::qKSDLColorLegendDisplayNodeWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLColorLegendDisplayNodeWidgetPrivate)
{
  Q_D(qKSDLColorLegendDisplayNodeWidget);
  d->setupUi(this);
  connect(d->ColorLegendOrientationButtonGroup, SIGNAL(buttonClicked(QAbstractButton*)), this,
    SLOT(onColorLegendOrientationButtonClicked(QAbstractButton*)));
  connect(d->LabelTextButtonGroup, SIGNAL(buttonClicked(QAbstractButton*)), this,
    SLOT(onLabelTextButtonClicked(QAbstractButton*)));
  connect(d->PositionXSlider, SIGNAL(valueChanged(double)), this, SLOT(onPositionChanged()));
  connect(d->PositionYSlider, SIGNAL(valueChanged(double)), this, SLOT(onPositionChanged()));
  connect(d->ShortSideSizeSlider, SIGNAL(valueChanged(double)), this, SLOT(onSizeChanged()));
  connect(d->LongSideSizeSlider, SIGNAL(valueChanged(double)), this, SLOT(onSizeChanged()));
  connect(d->TitleTextLineEdit, SIGNAL(textChanged(QString)), this, SLOT(onTitleTextChanged(QString)));
  connect(d->LabelTextPropertyWidget, SIGNAL(textChanged(QString)), this, SLOT(onLabelFormatChanged(QString)));
  connect(d->MaxNumberOfColorsSpinBox, SIGNAL(valueChanged(int)), this, SLOT(onMaximumNumberOfColorsChanged(int)));
  connect(d->NumberOfLabelsSpinBox, SIGNAL(valueChanged(int)), this, SLOT(onNumberOfLabelsChanged(int)));
  connect(d->ColorLegendVisibilityCheckBox, SIGNAL(toggled(bool)), this, SLOT(onColorLegendVisibilityToggled(bool)));
  connect(this, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), d->DisplayNodeViewComboBox, SLOT(setKSDLScene(vtkKSDLScene*)));
}

//-----------------------------------------------------------------------------
qKSDLColorLegendDisplayNodeWidget::~qKSDLColorLegendDisplayNodeWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLColorLegendDisplayNodeWidget::setKSDLScene(vtkKSDLScene* scene)
{
  this->Superclass::setKSDLScene(scene);
}

//-----------------------------------------------------------------------------
void qKSDLColorLegendDisplayNodeWidget::setKSDLColorLegendDisplayNode(vtkKSDLNode* node)
{
  this->setKSDLColorLegendDisplayNode(vtkKSDLColorLegendDisplayNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qKSDLColorLegendDisplayNodeWidget::setKSDLColorLegendDisplayNode(vtkKSDLColorLegendDisplayNode* node)
{
  Q_D(qKSDLColorLegendDisplayNodeWidget);
  this->qvtkReconnect(d->ColorLegendDisplayNode, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->ColorLegendDisplayNode = node;
  d->DisplayNodeViewComboBox->setKSDLDisplayNode(node);
  d->TitleTextPropertyWidget->setTextProperty(node ? node->GetTitleTextProperty() : nullptr);
  d->LabelTextPropertyWidget->setTextProperty(node ? node->GetLabelTextProperty() : nullptr);
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
vtkKSDLColorLegendDisplayNode* qKSDLColorLegendDisplayNodeWidget::ksdlColorLegendDisplayNode()
{
  Q_D(qKSDLColorLegendDisplayNodeWidget);
  return d->ColorLegendDisplayNode;
}

//-----------------------------------------------------------------------------
void qKSDLColorLegendDisplayNodeWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLColorLegendDisplayNodeWidget);
  vtkKSDLColorLegendDisplayNode* node = d->ColorLegendDisplayNode;
  this->setEnabled(node != nullptr);
  if (!node)
  {
    return;
  }
  {
    const QSignalBlocker blocker(d->ColorLegendVisibilityCheckBox);
    d->ColorLegendVisibilityCheckBox->setChecked(node->GetVisibility() != 0);
  }
  {
    const QSignalBlocker vertical(d->VerticalOrientationRadioButton);
    const QSignalBlocker horizontal(d->HorizontalOrientationRadioButton);
    if (node->GetOrientation() == vtkKSDLColorLegendDisplayNode::Vertical)
    {
      d->VerticalOrientationRadioButton->setChecked(true);
    }
    else
    {
      d->HorizontalOrientationRadioButton->setChecked(true);
    }
  }
  {
    const QSignalBlocker value(d->UseScalarValueAsLabelTextRadioButton);
    const QSignalBlocker name(d->UseColorNameAsLabelTextRadioButton);
    const bool names = node->GetUseColorNamesForLabels();
    if (names)
    {
      d->UseColorNameAsLabelTextRadioButton->setChecked(true);
    }
    else
    {
      d->UseScalarValueAsLabelTextRadioButton->setChecked(true);
    }
    d->NumberOfLabelsSpinBox->setEnabled(!names);
    d->MaxNumberOfColorsSpinBox->setEnabled(!names);
  }
  {
    const QSignalBlocker shortSide(d->ShortSideSizeSlider);
    const QSignalBlocker longSide(d->LongSideSizeSlider);
    d->ShortSideSizeSlider->setValue(node->GetSize()[0]);
    d->LongSideSizeSlider->setValue(node->GetSize()[1]);
  }
  {
    const QSignalBlocker x(d->PositionXSlider);
    const QSignalBlocker y(d->PositionYSlider);
    d->PositionXSlider->setValue(node->GetPosition()[0]);
    d->PositionYSlider->setValue(node->GetPosition()[1]);
  }
  // Written only when different, so that typing keeps the cursor in place.
  const QString title = QString::fromUtf8(node->GetTitleText().c_str());
  if (d->TitleTextLineEdit->text() != title)
  {
    const QSignalBlocker blocker(d->TitleTextLineEdit);
    d->TitleTextLineEdit->setText(title);
  }
  const QString format = QString::fromUtf8(node->GetLabelFormat().c_str());
  if (d->LabelTextPropertyWidget->text() != format)
  {
    const QSignalBlocker blocker(d->LabelTextPropertyWidget);
    d->LabelTextPropertyWidget->setText(format);
  }
  {
    const QSignalBlocker colors(d->MaxNumberOfColorsSpinBox);
    const QSignalBlocker labels(d->NumberOfLabelsSpinBox);
    d->MaxNumberOfColorsSpinBox->setValue(node->GetMaxNumberOfColors());
    d->NumberOfLabelsSpinBox->setValue(node->GetNumberOfLabels());
  }
}

//-----------------------------------------------------------------------------
void qKSDLColorLegendDisplayNodeWidget::onColorLegendVisibilityToggled(bool visible)
{
  Q_D(qKSDLColorLegendDisplayNodeWidget);
  if (!d->ColorLegendDisplayNode)
  {
    warnMissingNode("void qKSDLColorLegendDisplayNodeWidget::onColorLegendVisibilityToggled(bool)");
    return;
  }
  d->ColorLegendDisplayNode->SetVisibility(visible ? 1 : 0);
}

//-----------------------------------------------------------------------------
void qKSDLColorLegendDisplayNodeWidget::onColorLegendOrientationButtonClicked(QAbstractButton* button)
{
  Q_D(qKSDLColorLegendDisplayNodeWidget);
  if (!d->ColorLegendDisplayNode)
  {
    warnMissingNode("void qKSDLColorLegendDisplayNodeWidget::onColorLegendOrientationButtonClicked(QAbstractButton *)");
    return;
  }
  if (button == d->HorizontalOrientationRadioButton)
  {
    d->ColorLegendDisplayNode->SetOrientation(vtkKSDLColorLegendDisplayNode::Horizontal);
  }
  else if (button == d->VerticalOrientationRadioButton)
  {
    d->ColorLegendDisplayNode->SetOrientation(vtkKSDLColorLegendDisplayNode::Vertical);
  }
}

//-----------------------------------------------------------------------------
void qKSDLColorLegendDisplayNodeWidget::onLabelTextButtonClicked(QAbstractButton* button)
{
  Q_D(qKSDLColorLegendDisplayNodeWidget);
  vtkKSDLColorLegendDisplayNode* node = d->ColorLegendDisplayNode;
  if (!node)
  {
    warnMissingNode("void qKSDLColorLegendDisplayNodeWidget::onLabelTextButtonClicked(QAbstractButton *)");
    return;
  }
  if (button != d->UseColorNameAsLabelTextRadioButton && button != d->UseScalarValueAsLabelTextRadioButton)
  {
    return;
  }
  const bool names = button == d->UseColorNameAsLabelTextRadioButton;
  const int wasModifying = node->StartModify();
  node->SetUseColorNamesForLabels(names);
  node->SetLabelFormat(names ? vtkKSDLColorLegendDisplayNode::GetDefaultColorNameLabelFormat()
                             : vtkKSDLColorLegendDisplayNode::GetDefaultLabelFormat());
  node->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qKSDLColorLegendDisplayNodeWidget::onPositionChanged()
{
  Q_D(qKSDLColorLegendDisplayNodeWidget);
  if (!d->ColorLegendDisplayNode)
  {
    warnMissingNode("void qKSDLColorLegendDisplayNodeWidget::onPositionChanged()");
    return;
  }
  d->ColorLegendDisplayNode->SetPosition(d->PositionXSlider->value(), d->PositionYSlider->value());
}

//-----------------------------------------------------------------------------
void qKSDLColorLegendDisplayNodeWidget::onSizeChanged()
{
  Q_D(qKSDLColorLegendDisplayNodeWidget);
  if (!d->ColorLegendDisplayNode)
  {
    warnMissingNode("void qKSDLColorLegendDisplayNodeWidget::onSizeChanged()");
    return;
  }
  d->ColorLegendDisplayNode->SetSize(d->ShortSideSizeSlider->value(), d->LongSideSizeSlider->value());
}

//-----------------------------------------------------------------------------
void qKSDLColorLegendDisplayNodeWidget::onTitleTextChanged(const QString& text)
{
  Q_D(qKSDLColorLegendDisplayNodeWidget);
  if (!d->ColorLegendDisplayNode)
  {
    warnMissingNode("void qKSDLColorLegendDisplayNodeWidget::onTitleTextChanged(const QString &)");
    return;
  }
  d->ColorLegendDisplayNode->SetTitleText(text.toUtf8().constData());
}

//-----------------------------------------------------------------------------
void qKSDLColorLegendDisplayNodeWidget::onLabelFormatChanged(const QString& format)
{
  Q_D(qKSDLColorLegendDisplayNodeWidget);
  if (!d->ColorLegendDisplayNode)
  {
    warnMissingNode("void qKSDLColorLegendDisplayNodeWidget::onLabelFormatChanged(const QString &)");
    return;
  }
  d->ColorLegendDisplayNode->SetLabelFormat(format.toUtf8().constData());
}

//-----------------------------------------------------------------------------
void qKSDLColorLegendDisplayNodeWidget::onMaximumNumberOfColorsChanged(int count)
{
  Q_D(qKSDLColorLegendDisplayNodeWidget);
  if (!d->ColorLegendDisplayNode)
  {
    warnMissingNode("void qKSDLColorLegendDisplayNodeWidget::onMaximumNumberOfColorsChanged(int)");
    return;
  }
  d->ColorLegendDisplayNode->SetMaxNumberOfColors(count);
}

//-----------------------------------------------------------------------------
void qKSDLColorLegendDisplayNodeWidget::onNumberOfLabelsChanged(int count)
{
  Q_D(qKSDLColorLegendDisplayNodeWidget);
  if (!d->ColorLegendDisplayNode)
  {
    warnMissingNode("void qKSDLColorLegendDisplayNodeWidget::onNumberOfLabelsChanged(int)");
    return;
  }
  d->ColorLegendDisplayNode->SetNumberOfLabels(count);
}
