/*
 * Creates a node by class name, names it, gives it the preset attributes and adds it to the scene.
 * A signal follows instantiation, initialization and addition in turn, so receivers can adjust the
 * node before it enters the scene. Scene, base names and attributes persist between calls of the
 * member createNode, while the static one works through a temporary factory.
 */
#include "qKSDLNodeFactory.h"

#include <QDebug>

#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>
#include <vtkSmartPointer.h>

class qKSDLNodeFactoryPrivate
{
public:
  vtkKSDLScene* KSDLScene = nullptr;
  QHash<QString, QString> BaseNames;
  // Applied to each created node, whatever its class, while base names are looked up by class.
  QHash<QString, QString> Attributes;
};

//------------------------------------------------------------------------------
qKSDLNodeFactory::qKSDLNodeFactory(QObject* parent)
  : QObject(parent)
  , d_ptr(new qKSDLNodeFactoryPrivate)
{
}

qKSDLNodeFactory::~qKSDLNodeFactory() = default;

void qKSDLNodeFactory::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLNodeFactory);
  d->KSDLScene = scene;
}

vtkKSDLScene* qKSDLNodeFactory::ksdlScene() const
{
  Q_D(const qKSDLNodeFactory);
  return d->KSDLScene;
}

//------------------------------------------------------------------------------
vtkKSDLNode* qKSDLNodeFactory::createNode(const QString& className)
{
  Q_D(qKSDLNodeFactory);
  if (!d->KSDLScene || className.isEmpty())
  {
    return nullptr;
  }
  // Take adopts the reference that creation returned, so the node is freed on return unless the
  // scene or a receiver holds it.
  vtkSmartPointer<vtkKSDLNode> node =
    vtkSmartPointer<vtkKSDLNode>::Take(d->KSDLScene->CreateNodeByClass(className.toUtf8().constData()));
  if (!node)
  {
    return nullptr;
  }
  emit nodeInstantiated(node);

  QString baseName = d->BaseNames.value(className);
  // A registered base name replaces a name the node already has; the default prefix serves a node
  // that has neither.
  if (baseName.isEmpty() && !node->GetName())
  {
    baseName = QString::fromUtf8(node->GetDefaultNodeNamePrefix().c_str());
  }
  if (!baseName.isEmpty())
  {
    node->SetName(d->KSDLScene->GetUniqueNameByString(baseName.toUtf8().constData()).c_str());
  }
  for (auto it = d->Attributes.constBegin(); it != d->Attributes.constEnd(); ++it)
  {
    node->SetAttribute(it.key().toUtf8().constData(), it.value().toUtf8().constData());
  }
  emit nodeInitialized(node);

  vtkKSDLNode* nodeToKeep = node;
  // A receiver of the signals above may already have added the node, and adding it a second time
  // is avoided. Otherwise the result of AddNode, not the pointer passed to it, is what gets
  // announced and returned.
  if (!(node->GetScene() && node->GetScene()->IsNodePresent(node)))
  {
    nodeToKeep = d->KSDLScene->AddNode(node);
  }
  if (!nodeToKeep)
  {
    qWarning() << "qKSDLNodeFactory::createNode failed: the scene refused the new node of class" << className;
    return nullptr;
  }
  emit nodeAdded(nodeToKeep);
  return nodeToKeep;
}

//------------------------------------------------------------------------------
vtkKSDLNode* qKSDLNodeFactory::createNode(vtkKSDLScene* scene, const QString& className,
  const QHash<QString, QString>& attributes)
{
  qKSDLNodeFactory factory;
  factory.setKSDLScene(scene);
  for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it)
  {
    factory.addAttribute(it.key(), it.value());
  }
  return factory.createNode(className);
}

//------------------------------------------------------------------------------
void qKSDLNodeFactory::addAttribute(const QString& name, const QString& value)
{
  Q_D(qKSDLNodeFactory);
  d->Attributes.insert(name, value);
}

void qKSDLNodeFactory::removeAttribute(const QString& name)
{
  Q_D(qKSDLNodeFactory);
  d->Attributes.remove(name);
}

QString qKSDLNodeFactory::attribute(const QString& name) const
{
  Q_D(const qKSDLNodeFactory);
  // An unknown name gives an empty QString without a warning, unlike baseName.
  return d->Attributes.value(name);
}

void qKSDLNodeFactory::setBaseName(const QString& className, const QString& baseName)
{
  Q_D(qKSDLNodeFactory);
  d->BaseNames.insert(className, baseName);
}

QString qKSDLNodeFactory::baseName(const QString& className) const
{
  Q_D(const qKSDLNodeFactory);
  auto it = d->BaseNames.constFind(className);
  if (it == d->BaseNames.constEnd())
  {
    qWarning("qKSDLNodeFactory::baseName failed: class name %s not found", qPrintable(className));
    return QString();
  }
  return it.value();
}
