/*
 * Holds the state a module shares with the application, and creates the module's logic and widget
 * representation on first request. initialize() stores the application logic, builds the module's
 * own logic and then calls setup(), so the name and path have to be set before it. A new scene
 * goes on to the logic and the cached representation if they exist; whatever is created later
 * picks up the stored scene. The module deletes the representations it created, and
 * representationDeleted() drops its pointers to one that is destroyed earlier. Descriptive getters
 * such as categories() and helpText() return empty values here.
 */
#include "qTarnelAbstractCoreModule.h"

#include "qTarnelAbstractModuleRepresentation.h"
#include "qTarnelCoreApplication.h"
#include "qTarnelVersionConfigure.h"

#include <vtkKSDLAbstractLogic.h>
#include <vtkKSDLScene.h>
#include <vtkTarnelApplicationLogic.h>
#include <vtkTarnelModuleLogic.h>

#include <vtkSmartPointer.h>

#include <QCoreApplication>
#include <QDebug>
#include <QList>

class qTarnelAbstractCoreModulePrivate
{
public:
  QString Name = "NA";
  QString Path;
  bool Installed = false;
  bool BuiltIn = true;
  bool WidgetRepresentationCreationEnabled = true;
  // The cached representation handed out by widgetRepresentation(). It is also in the list below,
  // so the two have to be updated together.
  qTarnelAbstractModuleRepresentation* WidgetRepresentation = nullptr;
  // Each representation made by createNewWidgetRepresentation() that still exists. These are raw
  // pointers that the module's destructor deletes.
  QList<qTarnelAbstractModuleRepresentation*> WidgetRepresentations;
  // The smart pointers hold references, so the scene, the application logic and the module's logic
  // stay alive at least as long as this module refers to them.
  vtkSmartPointer<vtkKSDLScene> KSDLScene;
  vtkSmartPointer<vtkTarnelApplicationLogic> AppLogic;
  vtkSmartPointer<vtkKSDLAbstractLogic> Logic;
};

qTarnelAbstractCoreModule::qTarnelAbstractCoreModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelAbstractCoreModulePrivate)
{
}

qTarnelAbstractCoreModule::~qTarnelAbstractCoreModule()
{
  Q_D(qTarnelAbstractCoreModule);
  // Each representation forgets itself through representationDeleted()
  // while it is destroyed, so the list shrinks as we go.
  if (d->WidgetRepresentation)
  {
    // The loop below relies on this delete having taken the pointer off the list through
    // representationDeleted(); otherwise the same object would be deleted twice.
    delete d->WidgetRepresentation;
  }
  while (!d->WidgetRepresentations.isEmpty())
  {
    qTarnelAbstractModuleRepresentation* representation = d->WidgetRepresentations.takeLast();
    d->WidgetRepresentations.removeAll(representation);
    // Already out of the list: its destructor finds nothing left to remove.
    delete representation;
  }
  d->WidgetRepresentation = nullptr;
}

void qTarnelAbstractCoreModule::printAdditionalInfo() {}

QString qTarnelAbstractCoreModule::name() const
{
  Q_D(const qTarnelAbstractCoreModule);
  return d->Name;
}

void qTarnelAbstractCoreModule::setName(const QString& name)
{
  Q_D(qTarnelAbstractCoreModule);
  d->Name = name;
}

QStringList qTarnelAbstractCoreModule::categories() const
{
  return QStringList();
}

int qTarnelAbstractCoreModule::index() const
{
  return -1;
}

bool qTarnelAbstractCoreModule::isHidden() const
{
  Q_D(const qTarnelAbstractCoreModule);
  // Not a separate flag: a module counts as hidden exactly when creating its widget representation
  // is disabled.
  return !d->WidgetRepresentationCreationEnabled;
}

QStringList qTarnelAbstractCoreModule::contributors() const
{
  return QStringList();
}

QString qTarnelAbstractCoreModule::helpText() const
{
  return QString();
}

QString qTarnelAbstractCoreModule::acknowledgementText() const
{
  return QString();
}

QStringList qTarnelAbstractCoreModule::dependencies() const
{
  return QStringList();
}

QStringList qTarnelAbstractCoreModule::associatedNodeTypes() const
{
  return QStringList();
}

void qTarnelAbstractCoreModule::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qTarnelAbstractCoreModule);
  // Setting the same scene again stops here, so the logic and the representation are not told
  // twice. A null scene is accepted and passed on like any other.
  if (d->KSDLScene == scene)
  {
    return;
  }
  d->KSDLScene = scene;
  if (d->Logic)
  {
    // The logic gets the scene before the representation does, so a representation reacting to the
    // change finds the logic already on the new scene.
    d->Logic->SetKSDLScene(scene);
  }
  if (d->WidgetRepresentation)
  {
    d->WidgetRepresentation->setKSDLScene(scene);
  }
}

void qTarnelAbstractCoreModule::initialize(vtkTarnelApplicationLogic* appLogic)
{
  this->setAppLogic(appLogic);
  // Called for its side effect of creating the logic. It comes after setAppLogic() because a new
  // logic is given the stored application logic, and before setup() so that setup() can use both.
  this->logic();
  this->setup();
}

void qTarnelAbstractCoreModule::setAppLogic(vtkTarnelApplicationLogic* appLogic)
{
  Q_D(qTarnelAbstractCoreModule);
  d->AppLogic = appLogic;
  // Before the logic exists the cast gives null and the value is only stored; logic() hands it
  // over at creation.
  vtkTarnelModuleLogic* moduleLogic = vtkTarnelModuleLogic::SafeDownCast(d->Logic);
  if (moduleLogic)
  {
    moduleLogic->SetKSDLApplicationLogic(appLogic);
  }
}

vtkTarnelApplicationLogic* qTarnelAbstractCoreModule::appLogic() const
{
  Q_D(const qTarnelAbstractCoreModule);
  return d->AppLogic;
}

vtkKSDLAbstractLogic* qTarnelAbstractCoreModule::logic()
{
  Q_D(qTarnelAbstractCoreModule);
  if (d->Logic)
  {
    return d->Logic;
  }
  // TakeReference() adopts the reference createLogic() returns without adding one, so the logic is
  // freed when this pointer lets go. If createLogic() returns null, nothing is cached and the next
  // call tries again.
  d->Logic.TakeReference(this->createLogic());
  if (!d->Logic)
  {
    return nullptr;
  }
  vtkTarnelModuleLogic* moduleLogic = vtkTarnelModuleLogic::SafeDownCast(d->Logic);
  if (moduleLogic)
  {
    // The directory is worked out once, from the name and path at this moment. Changing either
    // after the logic exists does not update it.
    moduleLogic->SetModuleShareDirectory(vtkTarnelModuleLogic::GetModuleShareDirectory(
      this->name().toUtf8().constData(), this->path().toUtf8().constData()));
  }
  d->Logic->SetKSDLApplicationLogic(d->AppLogic);
  d->Logic->SetKSDLScene(d->KSDLScene);
  return d->Logic;
}

vtkKSDLAbstractLogic* qTarnelAbstractCoreModule::moduleLogic(const QString& moduleName) const
{
  Q_D(const qTarnelAbstractCoreModule);
  // Other modules' logics are looked up through the application logic, so until that is set the
  // answer is null for any name.
  if (!d->AppLogic)
  {
    return nullptr;
  }
  return d->AppLogic->GetModuleLogic(moduleName.toUtf8().constData());
}

vtkKSDLScene* qTarnelAbstractCoreModule::ksdlScene() const
{
  Q_D(const qTarnelAbstractCoreModule);
  return d->KSDLScene;
}

qTarnelAbstractModuleRepresentation* qTarnelAbstractCoreModule::widgetRepresentation()
{
  Q_D(qTarnelAbstractCoreModule);
  if (!d->WidgetRepresentation)
  {
    // A null result is not remembered as final: if creation was disabled at the first call and is
    // enabled later, the next call creates the representation.
    d->WidgetRepresentation = this->createNewWidgetRepresentation();
  }
  return d->WidgetRepresentation;
}

// Makes a further representation on each call, without caching it as the main one;
// widgetRepresentation() does that with the result. The module keeps ownership, and a caller may
// still delete the object early because representationDeleted() then removes it from the list.
qTarnelAbstractModuleRepresentation* qTarnelAbstractCoreModule::createNewWidgetRepresentation()
{
  Q_D(qTarnelAbstractCoreModule);
  if (!d->WidgetRepresentationCreationEnabled)
  {
    return nullptr;
  }
  qTarnelAbstractModuleRepresentation* representation = this->createWidgetRepresentation();
  if (!representation)
  {
    qDebug() << "Warning, the module " << this->name() << "has no widget representation";
    return nullptr;
  }
  // The representation's setup() runs here, before it has the scene.
  representation->setModule(this);
  representation->setKSDLScene(d->KSDLScene);
  d->WidgetRepresentations.append(representation);
  return representation;
}

void qTarnelAbstractCoreModule::representationDeleted(qTarnelAbstractModuleRepresentation* representation)
{
  Q_D(qTarnelAbstractCoreModule);
  // Only the cached representation clears the cache, after which widgetRepresentation() creates a
  // fresh one on demand. Deleting an additional one leaves the cache alone.
  if (d->WidgetRepresentation == representation)
  {
    d->WidgetRepresentation = nullptr;
  }
  d->WidgetRepresentations.removeAll(representation);
}

QString qTarnelAbstractCoreModule::path() const
{
  Q_D(const qTarnelAbstractCoreModule);
  return d->Path;
}

void qTarnelAbstractCoreModule::setPath(const QString& path)
{
  Q_D(qTarnelAbstractCoreModule);
  d->Path = path;
}

bool qTarnelAbstractCoreModule::isInstalled() const
{
  Q_D(const qTarnelAbstractCoreModule);
  return d->Installed;
}

void qTarnelAbstractCoreModule::setInstalled(bool value)
{
  Q_D(qTarnelAbstractCoreModule);
  d->Installed = value;
}

bool qTarnelAbstractCoreModule::isBuiltIn() const
{
  Q_D(const qTarnelAbstractCoreModule);
  return d->BuiltIn;
}

void qTarnelAbstractCoreModule::setBuiltIn(bool value)
{
  Q_D(qTarnelAbstractCoreModule);
  d->BuiltIn = value;
}

bool qTarnelAbstractCoreModule::isWidgetRepresentationCreationEnabled() const
{
  Q_D(const qTarnelAbstractCoreModule);
  return d->WidgetRepresentationCreationEnabled;
}

// Affects later creation and isHidden(); representations that already exist are kept.
void qTarnelAbstractCoreModule::setWidgetRepresentationCreationEnabled(bool value)
{
  Q_D(qTarnelAbstractCoreModule);
  d->WidgetRepresentationCreationEnabled = value;
}

QString qTarnelAbstractCoreModule::tarnelWikiUrl() const
{
  // The macro has to be a string literal, since it is joined to the path at compile time.
  return QStringLiteral(Tarnel_WEBSITE_URL "/wiki/Main_Page");
}

QString qTarnelAbstractCoreModule::defaultDocumentationLink() const
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (!app)
  {
    return QString();
  }
  const QString url = app->moduleDocumentationUrl(this->name());
  // Both values go into one arg() call, which fills the two markers in a single pass. With chained
  // calls, a URL containing "%20" would have that part taken for a marker by the second call.
  const QString link = QString("<a href=\"%1\">%2</a>")
                         .arg(url, QCoreApplication::translate("qTarnelAbstractCoreModule", "online documentation"));
  return QString("<p>") +
         QCoreApplication::translate("qTarnelAbstractCoreModule", "For more information see the %1.").arg(link) +
         QString("</p>");
}
