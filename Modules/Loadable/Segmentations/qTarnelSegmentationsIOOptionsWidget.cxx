/*
 * Builds a one-row options panel and mirrors its two inputs into the property map kept by the base
 * class. The private class creates the check box, the label and the colour table selector by hand.
 * The constructor then swaps the row's layout, applies a stored opacity setting and connects the
 * signals last. From then on a change of either control runs updateProperties, which rewrites both
 * properties from what the controls show.
 */
#include "qTarnelSegmentationsIOOptionsWidget.h"

#include <qTarnelApplication.h>

#include <qKSDLColorTableComboBox.h>

#include <ctkFlowLayout.h>
#include <ctkSettingsDialog.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>

//-----------------------------------------------------------------------------
class qTarnelSegmentationsIOOptionsWidgetPrivate
{
public:
  void setupUi(QWidget* widget)
  {
    // A name the widget already has is kept; the default is for an unnamed widget.
    if (widget->objectName().isEmpty())
    {
      widget->setObjectName("qTarnelSegmentationsIOOptionsWidget");
    }
    widget->resize(394, 22);
    const char* context = "qTarnelSegmentationsIOOptionsWidget";
    widget->setWindowTitle(QCoreApplication::translate(context, "Segmentations Options"));
    QHBoxLayout* horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    this->AutoOpacitiesCheckBox = new QCheckBox(widget);
    this->AutoOpacitiesCheckBox->setObjectName("AutoOpacitiesCheckBox");
    this->AutoOpacitiesCheckBox->setText(QCoreApplication::translate(context, "Automatic Segment Opacities"));
    this->AutoOpacitiesCheckBox->setChecked(true);
    this->AutoOpacitiesCheckBox->setToolTip(QCoreApplication::translate(context,
      "Automatically set opacities of the segments based on which contains which, so that no segment obscures "
      "another"));
    horizontalLayout->addWidget(this->AutoOpacitiesCheckBox);

    this->ColorLabel = new QLabel(widget);
    this->ColorLabel->setObjectName("ColorLabel");
    this->ColorLabel->setText(QCoreApplication::translate(context, "Color node:"));
    this->ColorLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    horizontalLayout->addWidget(this->ColorLabel);

    this->ColorNodeSelector = new qKSDLColorTableComboBox(widget);
    this->ColorNodeSelector->setObjectName("ColorNodeSelector");
    this->ColorNodeSelector->setEnabled(true);
    this->ColorNodeSelector->setNodeTypes(QStringList() << "vtkKSDLColorTableNode");
    this->ColorNodeSelector->setNoneEnabled(true);
    // Tables can be picked here but not created or deleted, so choosing file options leaves the
    // scene's colour tables as they are.
    this->ColorNodeSelector->setAddEnabled(false);
    this->ColorNodeSelector->setRemoveEnabled(false);
    this->ColorNodeSelector->setToolTip(
      QCoreApplication::translate(context, "Color table node used to display this volume."));
    horizontalLayout->addWidget(this->ColorNodeSelector);
  }

  QCheckBox* AutoOpacitiesCheckBox = nullptr;
  QLabel* ColorLabel = nullptr;
  qKSDLColorTableComboBox* ColorNodeSelector = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelSegmentationsIOOptionsWidget::qTarnelSegmentationsIOOptionsWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSegmentationsIOOptionsWidgetPrivate)
{
  Q_D(qTarnelSegmentationsIOOptionsWidget);
  d->setupUi(this);
  // The flow layout takes over the items of the row, so it has to come after setupUi has filled
  // the horizontal layout. It lets the controls wrap when the dialog is narrow.
  ctkFlowLayout::replaceLayout(this);

  // The settings of the settings dialog, else the user settings (a core
  // application has no dialog).
  qTarnelApplication* app = qTarnelApplication::application();
  QSettings* settings = nullptr;
  if (app)
  {
    // Either the dialog or its settings object may be null; both are tested before the user
    // settings are used instead.
    settings = app->settingsDialog() && app->settingsDialog()->settings() ? app->settingsDialog()->settings()
                                                                          : app->userSettings();
  }
  if (settings && settings->contains("Segmentations/AutoOpacities"))
  {
    const bool autoOpacities = settings->value("Segmentations/AutoOpacities").toBool();
    // The signals are not connected yet, so setChecked does not reach updateProperties and the
    // property is written by hand on the next line. Without a stored value the box stays checked,
    // as setupUi left it.
    d->AutoOpacitiesCheckBox->setChecked(autoOpacities);
    this->mutableProperties()["autoOpacities"] = autoOpacities;
  }

  connect(d->AutoOpacitiesCheckBox, SIGNAL(toggled(bool)), this, SLOT(updateProperties()));
  connect(d->ColorNodeSelector, SIGNAL(currentNodeIDChanged(QString)), this, SLOT(updateProperties()));
  // The selector gets its scene through this signal, as nothing here sets one on it directly.
  connect(this, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), d->ColorNodeSelector, SLOT(setKSDLScene(vtkKSDLScene*)));
}

qTarnelSegmentationsIOOptionsWidget::~qTarnelSegmentationsIOOptionsWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelSegmentationsIOOptionsWidget::updateProperties()
{
  Q_D(qTarnelSegmentationsIOOptionsWidget);
  // Both properties are written whichever control changed, so the map matches the panel after one
  // call.
  this->mutableProperties()["autoOpacities"] = d->AutoOpacitiesCheckBox->isChecked();
  this->mutableProperties()["colorNodeID"] = d->ColorNodeSelector->currentNodeID();
}
