/*
 * Shows one module's widget at a time inside a scroll area and keeps the panel's minimum width
 * from growing with it. The layout is the only record of the current module: currentModule() reads
 * slot 1 of the contents layout, where addModule() puts the widget and from which removeModule()
 * takes it, so a switch removes first and adds second. The module is told through enter() and
 * exit(), listeners through moduleAdded() and moduleRemoved(). An event filter on the shown widget
 * makes the surrounding layout ask for the size hints again when the module is resized.
 */
#include "qTarnelModulePanel.h"

#include "qTarnelAbstractModule.h"
#include "qTarnelAbstractModuleWidget.h"
#include "ui_qTarnelModulePanel.h"

#include <qTarnelCoreApplication.h>
#include <qTarnelModuleManager.h>
#include <qTarnelUtils.h>

#include <QDebug>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <QTextDocument>
#include <QUrl>

namespace
{
/// The panel can be made this narrow (or as narrow as the module when that
/// is narrower); wider modules scroll sideways.
const int NarrowestPanelWidth = 200;
} // namespace

class qTarnelModulePanelPrivate : public Ui_qTarnelModulePanel
{
public:
  // The caller's wish, kept apart from the button's real visibility, because a module without help
  // text hides the section too.
  bool HelpAndAcknowledgmentVisible = true;
};

//-----------------------------------------------------------------------------
qTarnelModulePanel::qTarnelModulePanel(QWidget* parent, Qt::WindowFlags flags)
  : Superclass(parent, flags)
  , d_ptr(new qTarnelModulePanelPrivate)
{
  Q_D(qTarnelModulePanel);
  // setupUi() may rename this widget after the form, so a name given earlier is kept and put back.
  const QString name = this->objectName();
  d->setupUi(this);
  if (!name.isEmpty())
  {
    this->setObjectName(name);
  }
}

qTarnelModulePanel::~qTarnelModulePanel()
{
  // Takes the shown widget out before the child widgets are deleted, since it would otherwise be
  // destroyed with the panel.
  this->setModule(QString());
}

void qTarnelModulePanel::setModule(const QString& moduleName)
{
  if (!this->moduleManager())
  {
    return;
  }
  qDebug() << "Switch to module: " << moduleName;
  qTarnelAbstractCoreModule* module = moduleName.isEmpty() ? nullptr : this->moduleManager()->module(moduleName);
  this->setModule(module);
}

void qTarnelModulePanel::setModule(qTarnelAbstractCoreModule* module)
{
  qTarnelAbstractCoreModule* current = this->currentModule();
  if (current == module)
  {
    return;
  }
  if (current)
  {
    this->removeModule(current);
  }
  if (module)
  {
    this->addModule(module);
  }
}

qTarnelAbstractCoreModule* qTarnelModulePanel::currentModule() const
{
  Q_D(const qTarnelModulePanel);
  // An empty slot, a spacer or a widget of another type counts as no module.
  QLayoutItem* item = d->verticalLayout_4->itemAt(1);
  qTarnelAbstractModuleWidget* widget = item ? qobject_cast<qTarnelAbstractModuleWidget*>(item->widget()) : nullptr;
  return widget ? widget->module() : nullptr;
}

QString qTarnelModulePanel::currentModuleName() const
{
  qTarnelAbstractCoreModule* module = this->currentModule();
  return module ? module->name() : QString();
}

void qTarnelModulePanel::removeAllModules()
{
  this->setModule(QString());
}

bool qTarnelModulePanel::isHelpAndAcknowledgmentVisible() const
{
  Q_D(const qTarnelModulePanel);
  return d->HelpAndAcknowledgmentVisible;
}

void qTarnelModulePanel::setHelpAndAcknowledgmentVisible(bool value)
{
  Q_D(qTarnelModulePanel);
  d->HelpAndAcknowledgmentVisible = value;
  if (!value)
  {
    d->HelpCollapsibleButton->setVisible(false);
  }
  else if (!d->HelpLabel->toHtml().isEmpty() && !d->HelpLabel->toPlainText().isEmpty())
  {
    d->HelpCollapsibleButton->setVisible(true);
  }
}

void qTarnelModulePanel::addModule(qTarnelAbstractCoreModule* module)
{
  Q_D(qTarnelModulePanel);
  if (!module)
  {
    return;
  }
  qTarnelAbstractModuleWidget* widget = dynamic_cast<qTarnelAbstractModuleWidget*>(module->widgetRepresentation());
  if (!widget)
  {
    qDebug() << "Warning, there is no UI for the module" << module->name();
    // Listeners still hear of the module, but nothing enters the layout, so currentModule() stays
    // null for it.
    emit this->moduleAdded(module->name());
    return;
  }
  if (widget->layout())
  {
    widget->layout()->setContentsMargins(0, 0, 0, 0);
  }
  else
  {
    qWarning() << module->name() << "widget doesn't have a top-level layout.";
  }
  // Insertion also makes the panel's contents the widget's parent. Stretch 1 lets the widget take
  // the spare height.
  d->verticalLayout_4->insertWidget(1, widget, 1);
  widget->setSizePolicy(QSizePolicy::Minimum, widget->sizePolicy().verticalPolicy());
  widget->setVisible(true);

  QString help = module->helpText();
  if (qTarnelCoreApplication* app = qTarnelCoreApplication::application())
  {
    help = qTarnelUtils::replaceDocumentationUrlVersion(help, QUrl(app->documentationBaseUrl()).host(),
      app->documentationVersion());
  }
  // Replaces a backslash followed by the letter n, not a real line break.
  help.replace("\\n", "<br>");
  d->HelpCollapsibleButton->setVisible(d->HelpAndAcknowledgmentVisible && !help.isEmpty());
  d->HelpLabel->setHtml(help);

  d->AcknowledgementLabel->clear();
  qTarnelAbstractModule* guiModule = qobject_cast<qTarnelAbstractModule*>(module);
  if (guiModule && !guiModule->logo().isNull())
  {
    // The logo is registered under its URL before the HTML naming it is added, so the document can
    // find the picture.
    d->AcknowledgementLabel->document()->addResource(QTextDocument::ImageResource, QUrl("module://logo.png"),
      QVariant(guiModule->logo()));
    d->AcknowledgementLabel->append(QString("<center><img src=\"module://logo.png\"/></center><br>"));
  }
  d->AcknowledgementLabel->insertHtml(module->acknowledgementText());
  if (!module->contributors().isEmpty())
  {
    d->AcknowledgementLabel->append(
      QString("<br/><u>%1</u> <i>").arg(tr("Contributors:")) + module->contributors().join(", ") + "</i><br/>");
  }

  widget->installEventFilter(this);
  this->updateGeometry();
  // The module is entered once its widget is in place and visible; listeners are told last.
  widget->enter();
  emit this->moduleAdded(module->name());
}

void qTarnelModulePanel::removeModule(qTarnelAbstractCoreModule* module)
{
  Q_D(qTarnelModulePanel);
  if (!module)
  {
    return;
  }
  qTarnelAbstractModuleWidget* widget = dynamic_cast<qTarnelAbstractModuleWidget*>(module->widgetRepresentation());
  // A module that is not the one shown is left alone, with no exit() and no signal.
  if (!widget || d->verticalLayout_4->indexOf(widget) < 0)
  {
    return;
  }
  widget->exit();
  widget->removeEventFilter(this);
  d->verticalLayout_4->removeWidget(widget);
  widget->hide();
  // Without a parent the widget outlives the panel and can be inserted again later.
  widget->setParent(nullptr);
  emit this->moduleRemoved(module->name());
}

bool qTarnelModulePanel::eventFilter(QObject* watchedModule, QEvent* event)
{
  if (event->type() == QEvent::Resize)
  {
    this->updateGeometry();
  }
  return this->Superclass::eventFilter(watchedModule, event);
}

QSize qTarnelModulePanel::sizeHint() const
{
  Q_D(const qTarnelModulePanel);
  // The module's minimum width with room to spare for the scroll bar.
  QSize hint = this->Superclass::sizeHint();
  // Contents that need 380 and a bar hint of 40 give a width of 420.
  hint.setWidth(
    d->scrollAreaWidgetContents->minimumSizeHint().width() + d->ScrollArea->horizontalScrollBar()->sizeHint().width());
  return hint;
}

QSize qTarnelModulePanel::minimumSizeHint() const
{
  // The panel keeps the width its dock gives it: a module, or a part of it
  // that opens, wider than the panel scrolls sideways instead of widening
  // the panel and pushing the views (and the window) aside. It never asks
  // for more than a narrow panel needs.
  QSize hint = this->Superclass::minimumSizeHint();
  // A base hint of 80 with a module hint of 150 gives 150; a module hint of 500 is capped to 200;
  // a base hint of 230 wins over both.
  hint.setWidth(qMax(hint.width(), qMin(this->sizeHint().width(), NarrowestPanelWidth)));
  return hint;
}
