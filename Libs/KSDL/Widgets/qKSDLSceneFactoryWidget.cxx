/*
 * Backs a panel whose buttons create and delete one scene and add or remove nodes in it. The scene
 * held by the private object is the shared state: the buttons' node actions do nothing without it,
 * and their controls are switched on and off as it comes and goes. An empty class name field means
 * a random choice, drawn from one generator for both creation and deletion; otherwise the typed
 * class is used. Changes are announced by signals that other widgets can follow.
 */
#include "qKSDLSceneFactoryWidget.h"
#include "qKSDLNodeFactory.h"

#include "ui_qKSDLSceneFactoryWidget.h"

#include <QDebug>
#include <QRandomGenerator>

#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>
#include <vtkSmartPointer.h>

class qKSDLSceneFactoryWidgetPrivate : public Ui_qKSDLSceneFactoryWidget
{
  Q_DECLARE_PUBLIC(qKSDLSceneFactoryWidget);

protected:
  qKSDLSceneFactoryWidget* const q_ptr;

public:
  qKSDLSceneFactoryWidgetPrivate(qKSDLSceneFactoryWidget& object)
    : q_ptr(&object)
    , RandomGenerator(1)
  {
  }
  void init();
  void setNodeActionsEnabled(bool enable);

  // Owned by this widget: taken from New() and released with Delete() in generateScene() or
  // deleteScene().
  vtkKSDLScene* KSDLScene = nullptr;
  // Seeded with the constant 1, so the same sequence of actions on the same scene content picks
  // the same classes and nodes in each run.
  QRandomGenerator RandomGenerator;
};

//------------------------------------------------------------------------------
void qKSDLSceneFactoryWidgetPrivate::init()
{
  Q_Q(qKSDLSceneFactoryWidget);
  this->setupUi(q);
  QObject::connect(this->NewSceneButton, SIGNAL(clicked()), q, SLOT(generateScene()));
  QObject::connect(this->DeleteSceneButton, SIGNAL(clicked()), q, SLOT(deleteScene()));
  QObject::connect(this->NewNodeButton, SIGNAL(clicked()), q, SLOT(generateNode()));
  QObject::connect(this->DeleteNodeButton, SIGNAL(clicked()), q, SLOT(deleteNode()));
}

//------------------------------------------------------------------------------
void qKSDLSceneFactoryWidgetPrivate::setNodeActionsEnabled(bool enable)
{
  this->NewNodeLineEdit->setEnabled(enable);
  this->NewNodeButton->setEnabled(enable);
  this->DeleteNodeLineEdit->setEnabled(enable);
  this->DeleteNodeButton->setEnabled(enable);
}

//------------------------------------------------------------------------------
qKSDLSceneFactoryWidget::qKSDLSceneFactoryWidget(QWidget* parentWidget)
  : QWidget(parentWidget)
  , d_ptr(new qKSDLSceneFactoryWidgetPrivate(*this))
{
  Q_D(qKSDLSceneFactoryWidget);
  d->init();
}

//------------------------------------------------------------------------------
qKSDLSceneFactoryWidget::~qKSDLSceneFactoryWidget()
{
  // Runs before QWidget deletes the child controls and before d_ptr goes, both of which
  // deleteScene() still uses. If there was a scene, receivers get ksdlSceneChanged(nullptr).
  this->deleteScene();
}

//------------------------------------------------------------------------------
void qKSDLSceneFactoryWidget::generateScene()
{
  Q_D(qKSDLSceneFactoryWidget);
  if (d->KSDLScene)
  {
    d->KSDLScene->Delete();
  }
  d->KSDLScene = vtkKSDLScene::New();
  d->setNodeActionsEnabled(true);
  d->DeleteSceneButton->setEnabled(true);
  emit ksdlSceneChanged(d->KSDLScene);
}

//------------------------------------------------------------------------------
void qKSDLSceneFactoryWidget::deleteScene()
{
  Q_D(qKSDLSceneFactoryWidget);
  if (!d->KSDLScene)
  {
    return;
  }
  d->setNodeActionsEnabled(false);
  d->DeleteSceneButton->setEnabled(false);
  // Receivers are told to let go of the scene before it is released.
  emit ksdlSceneChanged(nullptr);
  d->KSDLScene->Delete();
  d->KSDLScene = nullptr;
}

//------------------------------------------------------------------------------
vtkKSDLScene* qKSDLSceneFactoryWidget::ksdlScene() const
{
  Q_D(const qKSDLSceneFactoryWidget);
  return d->KSDLScene;
}

//------------------------------------------------------------------------------
vtkKSDLNode* qKSDLSceneFactoryWidget::generateNode()
{
  Q_D(qKSDLSceneFactoryWidget);
  if (!d->KSDLScene)
  {
    return nullptr;
  }
  QString nodeClassName = d->NewNodeLineEdit->text();
  if (nodeClassName.isEmpty())
  {
    const int numClasses = d->KSDLScene->GetNumberOfRegisteredNodeClasses();
    bool anyCandidate = false;
    for (int i = 0; i < numClasses; ++i)
    {
      vtkKSDLNode* node = d->KSDLScene->GetNthRegisteredNodeClass(i);
      anyCandidate = anyCandidate || (node && !node->GetSingletonTag() && !node->IsA("vtkKSDLSubjectHierarchyNode"));
    }
    // Without this test the loop below would never end when no class qualifies. It also makes sure
    // that numClasses is above zero for the modulo.
    if (!anyCandidate)
    {
      qWarning() << "qKSDLSceneFactoryWidget::generateNode failed: no registered class can be created at random";
      return nullptr;
    }
    vtkKSDLNode* node = nullptr;
    int classNumber = 0;
    do
    {
      // Draws until a class qualifies, leaving out singletons and subject hierarchy nodes. With 5
      // classes a draw of 17 gives 17 % 5 = 2.
      classNumber = static_cast<int>(d->RandomGenerator.generate() % static_cast<quint32>(numClasses));
      node = d->KSDLScene->GetNthRegisteredNodeClass(classNumber);
    } while (!node || node->GetSingletonTag() || node->IsA("vtkKSDLSubjectHierarchyNode"));
    nodeClassName = QString::fromUtf8(node->GetClassName());
    if (nodeClassName.isEmpty())
    {
      qWarning() << "Class registered (#" << classNumber << "):" << node << " has an empty classname";
    }
  }
  return this->generateNode(nodeClassName);
}

//------------------------------------------------------------------------------
vtkKSDLNode* qKSDLSceneFactoryWidget::generateNode(const QString& className)
{
  Q_D(qKSDLSceneFactoryWidget);
  vtkKSDLNode* node = qKSDLNodeFactory::createNode(d->KSDLScene, className);
  if (node)
  {
    emit ksdlNodeAdded(node);
  }
  return node;
}

//------------------------------------------------------------------------------
void qKSDLSceneFactoryWidget::deleteNode()
{
  Q_D(qKSDLSceneFactoryWidget);
  if (!d->KSDLScene)
  {
    return;
  }
  const QString className = d->DeleteNodeLineEdit->text();
  // A typed class name limits the choice to nodes of that class, still at random.
  if (!className.isEmpty())
  {
    this->deleteNode(className);
    return;
  }
  const int numNodes = d->KSDLScene->GetNumberOfNodes();
  // An empty scene ends here, since the draw below takes the remainder by numNodes.
  if (numNodes == 0)
  {
    return;
  }
  // Keep the node alive until the receivers have seen it.
  vtkSmartPointer<vtkKSDLNode> node =
    d->KSDLScene->GetNthNode(static_cast<int>(d->RandomGenerator.generate() % static_cast<quint32>(numNodes)));
  d->KSDLScene->RemoveNode(node);
  emit ksdlNodeRemoved(node);
}

//------------------------------------------------------------------------------
void qKSDLSceneFactoryWidget::deleteNode(const QString& className)
{
  Q_D(qKSDLSceneFactoryWidget);
  if (!d->KSDLScene)
  {
    return;
  }
  // Held in a variable so that the bytes outlive the calls that get constData().
  const QByteArray name = className.toUtf8();
  const int numNodes = d->KSDLScene->GetNumberOfNodesByClass(name.constData());
  if (numNodes == 0)
  {
    qDebug() << "qKSDLSceneFactoryWidget::deleteNode(" << className << ") no node";
    return;
  }
  // The smart pointer keeps the node valid for the signal after the scene has dropped it.
  vtkSmartPointer<vtkKSDLNode> node = d->KSDLScene->GetNthNodeByClass(
    static_cast<int>(d->RandomGenerator.generate() % static_cast<quint32>(numNodes)), name.constData());
  qDebug() << "qKSDLSceneFactoryWidget::deleteNode(" << className << ") ==" << node->GetClassName();
  d->KSDLScene->RemoveNode(node);
  emit ksdlNodeRemoved(node);
}
