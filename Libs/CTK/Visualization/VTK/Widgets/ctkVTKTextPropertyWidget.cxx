/*
 * Edits a vtkTextProperty through a form whose controls and property follow each other. Control
 * signals call setters that write to the property, and the property's ModifiedEvent calls
 * updateFromTextProperty(), which refills the controls with the Updating flag raised so that the
 * setters ignore the echo. The text and its label live in the form's own widgets, pass by the
 * property altogether and work without one. setTextProperty() switches the observed object and
 * reloads the controls at once.
 */
#include "ctkVTKTextPropertyWidget.h"
#include "ui_ctkVTKTextPropertyWidget.h"

#include <QDebug>

#include <vtkTextProperty.h>
#include <vtkWeakPointer.h>

//----------------------------------------------------------------------------
class ctkVTKTextPropertyWidgetPrivate : public Ui_ctkVTKTextPropertyWidget
{
public:
  // The controls that need a property to act on. TextLineEdit is left out on purpose, so the text
  // stays editable without a property; a new control that edits the property has to be added here
  // to be disabled with the others.
  QList<QWidget*> propertyControls() const
  {
    return { this->ColorPickerButton, this->OpacitySliderWidget, this->FontComboBox, this->BoldCheckBox,
      this->ItalicCheckBox, this->ShadowCheckBox, this->SizeSpinBox };
  }

  // Weak, so the widget does not own the text property; after its deletion this reads as null and
  // the setters have no effect.
  vtkWeakPointer<vtkTextProperty> TextProperty;
  // Raised while updateFromTextProperty() fills the controls, so that their change signals are not
  // taken for edits.
  bool Updating = false;
};

//----------------------------------------------------------------------------
ctkVTKTextPropertyWidget::ctkVTKTextPropertyWidget(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkVTKTextPropertyWidgetPrivate)
{
  Q_D(ctkVTKTextPropertyWidget);
  d->setupUi(this);
  // The names are not translated because setFont() looks them up by text; the VTK constant travels
  // along as item data.
  d->FontComboBox->addItem("Arial", VTK_ARIAL);
  d->FontComboBox->addItem("Courier", VTK_COURIER);
  d->FontComboBox->addItem("Times", VTK_TIMES);

  // Forwarded signal to signal, so both typing and setText() are announced, whether or not a
  // property is set.
  connect(d->TextLineEdit, &QLineEdit::textChanged, this, &ctkVTKTextPropertyWidget::textChanged);
  connect(d->ColorPickerButton, &ctkColorPickerButton::colorChanged, this, &ctkVTKTextPropertyWidget::setColor);
  connect(d->OpacitySliderWidget, &ctkSliderWidget::valueChanged, this, &ctkVTKTextPropertyWidget::setOpacity);
  // activated comes from a choice by the user and not from setCurrentIndex(). The item text is
  // passed on so that the choice takes the same path as a call of setFont() from code.
  connect(d->FontComboBox, QOverload<int>::of(&QComboBox::activated), this,
    [this, d](int index) { this->setFont(d->FontComboBox->itemText(index)); });
  connect(d->BoldCheckBox, &QCheckBox::toggled, this, &ctkVTKTextPropertyWidget::setBold);
  connect(d->ItalicCheckBox, &QCheckBox::toggled, this, &ctkVTKTextPropertyWidget::setItalic);
  connect(d->ShadowCheckBox, &QCheckBox::toggled, this, &ctkVTKTextPropertyWidget::setShadow);
  connect(d->SizeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &ctkVTKTextPropertyWidget::setSize);

  // Starts with the property controls disabled, since no property is set yet.
  this->updateFromTextProperty();
}

//----------------------------------------------------------------------------
ctkVTKTextPropertyWidget::~ctkVTKTextPropertyWidget() = default;

//----------------------------------------------------------------------------
vtkTextProperty* ctkVTKTextPropertyWidget::textProperty() const
{
  Q_D(const ctkVTKTextPropertyWidget);
  return d->TextProperty;
}

//----------------------------------------------------------------------------
void ctkVTKTextPropertyWidget::setTextProperty(vtkTextProperty* newTextProperty)
{
  Q_D(ctkVTKTextPropertyWidget);
  if (d->TextProperty == newTextProperty)
  {
    return;
  }
  // Needs the old property to detach from it, so d->TextProperty is replaced only afterwards.
  this->qvtkReconnect(d->TextProperty, newTextProperty, vtkCommand::ModifiedEvent, this,
    SLOT(updateFromTextProperty()));
  d->TextProperty = newTextProperty;
  this->updateFromTextProperty();
}

//----------------------------------------------------------------------------
void ctkVTKTextPropertyWidget::updateFromTextProperty()
{
  Q_D(ctkVTKTextPropertyWidget);
  vtkTextProperty* property = d->TextProperty;
  // Runs for a null property too, which is how the controls get disabled after
  // setTextProperty(nullptr).
  for (QWidget* control : d->propertyControls())
  {
    control->setEnabled(property != nullptr);
  }
  if (!property)
  {
    return;
  }
  // The calls below make the controls emit change signals that lead straight to the setters. With
  // the flag raised, a size outside the spin box range, for example, is shown clamped but is not
  // written back to the property.
  d->Updating = true;
  const double* color = property->GetColor();
  d->ColorPickerButton->setColor(QColor::fromRgbF(color[0], color[1], color[2]));
  d->OpacitySliderWidget->setValue(property->GetOpacity());
  // A family other than the three listed, such as a font loaded from a file, gives index -1 and an
  // empty selection; the property keeps its family.
  d->FontComboBox->setCurrentIndex(d->FontComboBox->findData(property->GetFontFamily()));
  d->BoldCheckBox->setChecked(property->GetBold() != 0);
  d->ItalicCheckBox->setChecked(property->GetItalic() != 0);
  d->ShadowCheckBox->setChecked(property->GetShadow() != 0);
  d->SizeSpinBox->setValue(property->GetFontSize());
  d->Updating = false;
}

//----------------------------------------------------------------------------
QString ctkVTKTextPropertyWidget::text() const
{
  Q_D(const ctkVTKTextPropertyWidget);
  return d->TextLineEdit->text();
}

//----------------------------------------------------------------------------
void ctkVTKTextPropertyWidget::setText(const QString& newText)
{
  Q_D(ctkVTKTextPropertyWidget);
  // QLineEdit emits textChanged only when the text differs, so setting the same text again
  // notifies nobody.
  d->TextLineEdit->setText(newText);
}

//----------------------------------------------------------------------------
bool ctkVTKTextPropertyWidget::isTextVisible() const
{
  Q_D(const ctkVTKTextPropertyWidget);
  // Asks for the field's own hidden state, which does not depend on whether the parent window is
  // shown yet.
  return !d->TextLineEdit->isHidden();
}

//----------------------------------------------------------------------------
void ctkVTKTextPropertyWidget::setTextVisible(bool visible)
{
  Q_D(ctkVTKTextPropertyWidget);
  d->TextLabel->setVisible(visible);
  d->TextLineEdit->setVisible(visible);
}

//----------------------------------------------------------------------------
QString ctkVTKTextPropertyWidget::textLabel() const
{
  Q_D(const ctkVTKTextPropertyWidget);
  return d->TextLabel->text();
}

//----------------------------------------------------------------------------
void ctkVTKTextPropertyWidget::setTextLabel(const QString& label)
{
  Q_D(ctkVTKTextPropertyWidget);
  d->TextLabel->setText(label);
}

//----------------------------------------------------------------------------
bool ctkVTKTextPropertyWidget::isSizeVisible() const
{
  Q_D(const ctkVTKTextPropertyWidget);
  return !d->SizeSpinBox->isHidden();
}

//----------------------------------------------------------------------------
void ctkVTKTextPropertyWidget::setSizeVisible(bool visible)
{
  Q_D(ctkVTKTextPropertyWidget);
  d->SizeLabel->setVisible(visible);
  d->SizeSpinBox->setVisible(visible);
}

//----------------------------------------------------------------------------
void ctkVTKTextPropertyWidget::setColor(const QColor& color)
{
  Q_D(ctkVTKTextPropertyWidget);
  // This test, repeated in the other setters, drops calls that come from filling the controls and
  // calls made without a property.
  if (!d->Updating && d->TextProperty)
  {
    // VTK takes components from 0 to 1, so a red of 255 is stored as 1.0.
    d->TextProperty->SetColor(color.redF(), color.greenF(), color.blueF());
  }
}

//----------------------------------------------------------------------------
void ctkVTKTextPropertyWidget::setOpacity(double opacity)
{
  Q_D(ctkVTKTextPropertyWidget);
  if (!d->Updating && d->TextProperty)
  {
    d->TextProperty->SetOpacity(opacity);
  }
}

//----------------------------------------------------------------------------
void ctkVTKTextPropertyWidget::setFont(const QString& family)
{
  Q_D(ctkVTKTextPropertyWidget);
  if (d->Updating || !d->TextProperty)
  {
    return;
  }
  // findText() matches the whole name and its case by default: "Times" finds the third item and
  // yields VTK_TIMES, while "times" gives -1 and ends in the warning.
  const int index = d->FontComboBox->findText(family);
  if (index < 0)
  {
    qWarning() << "ctkVTKTextPropertyWidget::setFont: unknown font family" << family;
    return;
  }
  d->TextProperty->SetFontFamily(d->FontComboBox->itemData(index).toInt());
}

//----------------------------------------------------------------------------
void ctkVTKTextPropertyWidget::setBold(bool enabled)
{
  Q_D(ctkVTKTextPropertyWidget);
  if (!d->Updating && d->TextProperty)
  {
    d->TextProperty->SetBold(enabled ? 1 : 0);
  }
}

//----------------------------------------------------------------------------
void ctkVTKTextPropertyWidget::setItalic(bool enabled)
{
  Q_D(ctkVTKTextPropertyWidget);
  if (!d->Updating && d->TextProperty)
  {
    d->TextProperty->SetItalic(enabled ? 1 : 0);
  }
}

//----------------------------------------------------------------------------
void ctkVTKTextPropertyWidget::setShadow(bool enabled)
{
  Q_D(ctkVTKTextPropertyWidget);
  if (!d->Updating && d->TextProperty)
  {
    d->TextProperty->SetShadow(enabled ? 1 : 0);
  }
}

//----------------------------------------------------------------------------
void ctkVTKTextPropertyWidget::setSize(int points)
{
  Q_D(ctkVTKTextPropertyWidget);
  if (!d->Updating && d->TextProperty)
  {
    // Fires ModifiedEvent when the size differs, so a call from code also brings the spin box up
    // to date through updateFromTextProperty().
    d->TextProperty->SetFontSize(points);
  }
}
