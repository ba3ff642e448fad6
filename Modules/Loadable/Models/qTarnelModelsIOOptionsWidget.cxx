/*
 * Offers a combo box for choosing the coordinate system of model files and turns the choice into
 * an entry in the widget's IO properties. The private class builds the controls; the constructor
 * then connects the combo box, so each later change of selection runs the slot that rewrites the
 * entry. Building the controls does not write it, because the connection is made last.
 */
#include "qTarnelModelsIOOptionsWidget.h"

#include <vtkKSDLStorageNode.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

//-----------------------------------------------------------------------------
class qTarnelModelsIOOptionsWidgetPrivate
{
public:
  void setupUi(QWidget* widget)
  {
    // A name given by the caller beforehand is kept.
    if (widget->objectName().isEmpty())
    {
      widget->setObjectName("qTarnelModelsIOOptionsWidget");
    }
    widget->resize(151, 19);
    const char* context = "qTarnelModelsIOOptionsWidget";
    widget->setWindowTitle(QCoreApplication::translate(context, "Models options"));
    // Passing the widget to the layout's constructor installs the layout on it, so the label and
    // combo box become its children and are deleted with it.
    QHBoxLayout* horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    QLabel* label = new QLabel(QCoreApplication::translate(context, "Coordinate system:"), widget);
    label->setObjectName("label");
    horizontalLayout->addWidget(label);
    this->coordinateSystemComboBox = new QComboBox(widget);
    this->coordinateSystemComboBox->setObjectName("coordinateSystemComboBox");
    this->coordinateSystemComboBox->addItem(QCoreApplication::translate(context, "Default"));
    this->coordinateSystemComboBox->addItem(QCoreApplication::translate(context, "LPS"));
    this->coordinateSystemComboBox->addItem(QCoreApplication::translate(context, "RAS"));
    this->coordinateSystemComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    this->coordinateSystemComboBox->setCurrentIndex(0);
    this->coordinateSystemComboBox->setToolTip(QCoreApplication::translate(context,
      "Use LPS (left-posterior-superior) for better compatibility with most software (this is the default). Use "
      "RAS (right-anterior-superior) for better compatibility with earlier Tarnel versions. If coordinate system "
      "is defined in the file then that is used and this choice is ignored."));
    horizontalLayout->addWidget(this->coordinateSystemComboBox);
  }

  // Not owned here: the parent widget deletes it. Null until setupUi() has run.
  QComboBox* coordinateSystemComboBox = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelModelsIOOptionsWidget::qTarnelModelsIOOptionsWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelModelsIOOptionsWidgetPrivate)
{
  Q_D(qTarnelModelsIOOptionsWidget);
  d->setupUi(this);
  // Picking the entry that is already current emits no signal, so the slot does not run then.
  connect(d->coordinateSystemComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(updateProperties()));
}

//-----------------------------------------------------------------------------
qTarnelModelsIOOptionsWidget::~qTarnelModelsIOOptionsWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelModelsIOOptionsWidget::updateProperties()
{
  Q_D(qTarnelModelsIOOptionsWidget);
  // The conversion goes by the entry's text, not its index, so the order of the entries does not
  // matter. The temporary Latin-1 buffer lives until the full statement ends, which keeps the
  // pointer valid during the call.
  this->mutableProperties()["coordinateSystem"] = vtkKSDLStorageNode::GetCoordinateSystemTypeFromString(
    d->coordinateSystemComboBox->currentText().toLatin1().constData());
}
