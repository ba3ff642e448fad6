/*
 * Binds a form of check box, radio buttons, sliders, spin boxes and text fields to one legend
 * display node, in both directions. Toward the node, the constructor connects each control to a
 * handler that writes the new value at once, or logs a warning when no node is set. Toward the
 * form, the node's ModifiedEvent runs updateWidgetFromKSDL, which copies the node's state into the
 * controls while their signals are blocked, so a refresh does not write back. Handlers and refresh
 * share the node pointer in the private class, and setKSDLColorLegendDisplayNode is the place that
 * changes it.
 */
#include "qKSDLColorLegendDisplayNodeWidget.h"
#include "ui_qKSDLColorLegendDisplayNodeWidget.h"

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
// Stands in for QObject::tr inside the private class, which is not a QObject. The context is the
// widget's class name, so these strings are looked up together with those the widget translates
// itself.
QString tr(const char* text)
{
  return QCoreApplication::translate("qKSDLColorLegendDisplayNodeWidget", text);
}

/// The warning of a control handler that runs without a node.
void warnMissingNode(const char* signature)
{
  // The signature is a literal passed by each handler, so renaming a handler means changing its
  // text as well.
  qWarning().noquote() << signature << "failed: Invalid color legend display node";
}
} // namespace

//-----------------------------------------------------------------------------
class qKSDLColorLegendDisplayNodeWidgetPrivate : public Ui_qKSDLColorLegendDisplayNodeWidget
{
public:
  // Hides the generated method of the same name, so that adjustments the form cannot hold are made
  // right after the controls exist.
  void setupUi(qKSDLColorLegendDisplayNodeWidget* widget);

  // Weak, so it keeps no node alive and becomes null when the node is deleted. That is why the
  // handlers test it on each call instead of relying on an earlier check.
  vtkWeakPointer<vtkKSDLColorLegendDisplayNode> ColorLegendDisplayNode;
};

//-----------------------------------------------------------------------------
void qKSDLColorLegendDisplayNodeWidgetPrivate::setupUi(qKSDLColorLegendDisplayNodeWidget* widget)
{
  // The qualified name selects the generated base method; a plain setupUi(widget) would call this
  // method again without end.
  this->Ui_qKSDLColorLegendDisplayNodeWidget::setupUi(widget);
  // The line edit belongs to the inside of the text property widget and is reachable only by its
  // object name. If no child has that name, the tooltip is skipped and the rest of the form still
  // works.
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
  // Has to run before the connections below, because it creates the controls they refer to.
  d->setupUi(this);
  // buttonClicked is sent for clicks and not for setChecked, so a refresh that checks another
  // radio button does not reach this handler.
  connect(d->ColorLegendOrientationButtonGroup, SIGNAL(buttonClicked(QAbstractButton*)), this,
    SLOT(onColorLegendOrientationButtonClicked(QAbstractButton*)));
  connect(d->LabelTextButtonGroup, SIGNAL(buttonClicked(QAbstractButton*)), this,
    SLOT(onLabelTextButtonClicked(QAbstractButton*)));
  // Both sliders lead to one slot without arguments, because the node takes its position as a
  // pair; the slot reads the two values itself. The size sliders work the same way.
  connect(d->PositionXSlider, SIGNAL(valueChanged(double)), this, SLOT(onPositionChanged()));
  connect(d->PositionYSlider, SIGNAL(valueChanged(double)), this, SLOT(onPositionChanged()));
  connect(d->ShortSideSizeSlider, SIGNAL(valueChanged(double)), this, SLOT(onSizeChanged()));
  connect(d->LongSideSizeSlider, SIGNAL(valueChanged(double)), this, SLOT(onSizeChanged()));
  connect(d->TitleTextLineEdit, SIGNAL(textChanged(QString)), this, SLOT(onTitleTextChanged(QString)));
  connect(d->LabelTextPropertyWidget, SIGNAL(textChanged(QString)), this, SLOT(onLabelFormatChanged(QString)));
  connect(d->MaxNumberOfColorsSpinBox, SIGNAL(valueChanged(int)), this, SLOT(onMaximumNumberOfColorsChanged(int)));
  connect(d->NumberOfLabelsSpinBox, SIGNAL(valueChanged(int)), this, SLOT(onNumberOfLabelsChanged(int)));
  connect(d->ColorLegendVisibilityCheckBox, SIGNAL(toggled(bool)), this, SLOT(onColorLegendVisibilityToggled(bool)));
  // Passes scene changes on to the view combo box, which is why setKSDLScene does not mention it.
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
  // The cast yields null for a node of another type, which clears the editor. Its static type
  // picks the other overload, so this is no recursion.
  this->setKSDLColorLegendDisplayNode(vtkKSDLColorLegendDisplayNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qKSDLColorLegendDisplayNodeWidget::setKSDLColorLegendDisplayNode(vtkKSDLColorLegendDisplayNode* node)
{
  Q_D(qKSDLColorLegendDisplayNodeWidget);
  // Must come before the assignment below, since the old pointer is still needed to drop the old
  // observer. When switching from node A to node B, assigning first would pass B twice and leave A
  // still triggering refreshes.
  this->qvtkReconnect(d->ColorLegendDisplayNode, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->ColorLegendDisplayNode = node;
  d->DisplayNodeViewComboBox->setKSDLDisplayNode(node);
  // The two property widgets work on the text property objects of the node, so no handler here
  // copies font settings. Null detaches them from the previous node.
  d->TitleTextPropertyWidget->setTextProperty(node ? node->GetTitleTextProperty() : nullptr);
  d->LabelTextPropertyWidget->setTextProperty(node ? node->GetLabelTextProperty() : nullptr);
  // Switching nodes does not itself send a ModifiedEvent, so the first refresh is made by hand.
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
  // Without a node the whole form is disabled and the controls keep the values they last showed.
  this->setEnabled(node != nullptr);
  if (!node)
  {
    return;
  }
  {
    // Without the blocker, setChecked would send toggled and the handler would write the value
    // just read back into the node. The blocks below guard their controls for the same reason, and
    // each blocker ends with its scope.
    const QSignalBlocker blocker(d->ColorLegendVisibilityCheckBox);
    d->ColorLegendVisibilityCheckBox->setChecked(node->GetVisibility() != 0);
  }
  {
    const QSignalBlocker vertical(d->VerticalOrientationRadioButton);
    const QSignalBlocker horizontal(d->HorizontalOrientationRadioButton);
    // Any orientation other than Vertical is shown as horizontal.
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
    // The two counts can be edited only while labels show scalar values; with colour names both
    // spin boxes are greyed out but still display the node's numbers.
    d->NumberOfLabelsSpinBox->setEnabled(!names);
    d->MaxNumberOfColorsSpinBox->setEnabled(!names);
  }
  {
    // Both sliders are blocked before either is set, because the slot writes the pair. If the node
    // went from (0.1, 0.5) to (0.2, 0.8), an unblocked first setValue would send (0.2, 0.5) back
    // and lose the 0.8.
    const QSignalBlocker shortSide(d->ShortSideSizeSlider);
    const QSignalBlocker longSide(d->LongSideSizeSlider);
    d->ShortSideSizeSlider->setValue(node->GetSize()[0]);
    d->LongSideSizeSlider->setValue(node->GetSize()[1]);
  }
  {
    // The same pairing holds for the position: x and y are both blocked until both sliders show
    // the node's values.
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
  // The same comparison as for the title: when the user types a format, the node already holds
  // that text by the time of the refresh, so the field is left alone.
  if (d->LabelTextPropertyWidget->text() != format)
  {
    const QSignalBlocker blocker(d->LabelTextPropertyWidget);
    d->LabelTextPropertyWidget->setText(format);
  }
  {
    const QSignalBlocker colors(d->MaxNumberOfColorsSpinBox);
    const QSignalBlocker labels(d->NumberOfLabelsSpinBox);
    // A spin box limits what it is given to its own range. With signals blocked, such a limited
    // number is only displayed and does not replace the node's value.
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
  // Only the node is written here; the form follows through the ModifiedEvent the node sends.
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
  // The button is recognised by its pointer, and a button that is neither of the two leaves the
  // node unchanged.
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
  // Leaves early for an unknown button, so that below "not the colour name button" can only mean
  // the scalar value button.
  if (button != d->UseColorNameAsLabelTextRadioButton && button != d->UseScalarValueAsLabelTextRadioButton)
  {
    return;
  }
  const bool names = button == d->UseColorNameAsLabelTextRadioButton;
  // Label kind and format belong together, so both are set within one modify block and observers
  // need not react to a new kind with the old format. The value returned here must be handed to
  // EndModify, which restores the state found on entry.
  const int wasModifying = node->StartModify();
  node->SetUseColorNamesForLabels(names);
  // Choosing a kind also installs its default format, so a format typed earlier is replaced.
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
  // Reads both sliders whichever one moved. Dragging x to 0.7 while y stands at 0.1 writes (0.7,
  // 0.1), so the other coordinate is kept.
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
  // The order is short side, then long side, matching indices 0 and 1 of GetSize() in
  // updateWidgetFromKSDL; the two places must agree.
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
  // The temporary byte array lives until the call has returned, so the pointer is valid during it.
  // UTF-8 matches the fromUtf8 in the refresh, so non-ASCII titles compare equal there and the
  // field is not rewritten.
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
  // Encoded as UTF-8 like the title, for the same comparison in the refresh.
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
  // Reached by user edits only, because the refresh blocks the spin box while setting it.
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
  // The resulting ModifiedEvent refreshes the form, where setting the same count again changes
  // nothing.
  d->ColorLegendDisplayNode->SetNumberOfLabels(count);
}
