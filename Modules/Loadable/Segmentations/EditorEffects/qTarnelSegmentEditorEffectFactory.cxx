/*
 * Keeps one process-wide set of segment editor effect prototypes and hands out clones of them.
 * instance() builds the factory on demand, registerEffect() adds a prototype under its name, and
 * copyEffects() tops up an editor's list with the effects it lacks. These methods share the list
 * m_RegisteredEffects and the pointer m_Instance. Deletion can come from the application object
 * that is the factory's parent or from cleanup(), and the destructor resets m_Instance so that the
 * later of the two finds null.
 */
#include "qTarnelSegmentEditorEffectFactory.h"

#include "qTarnelSegmentEditorAbstractEffect.h"

#include <QCoreApplication>
#include <QDebug>

qTarnelSegmentEditorEffectFactory* qTarnelSegmentEditorEffectFactory::m_Instance = nullptr;

/// Its destructor deletes the factory when the program ends.
static qTarnelSegmentEditorEffectFactoryCleanup qTarnelSegmentEditorEffectFactoryCleanupGlobal;

//----------------------------------------------------------------------------
qTarnelSegmentEditorEffectFactoryCleanup::~qTarnelSegmentEditorEffectFactoryCleanup()
{
  qTarnelSegmentEditorEffectFactory::cleanup();
}

//----------------------------------------------------------------------------
qTarnelSegmentEditorEffectFactory::qTarnelSegmentEditorEffectFactory(QObject* parent)
  : Superclass(parent)
{
}

qTarnelSegmentEditorEffectFactory::~qTarnelSegmentEditorEffectFactory()
{
  qDeleteAll(this->m_RegisteredEffects);
  this->m_RegisteredEffects.clear();
  // Resetting the pointer here covers deletion by the parent object. Without it cleanup() at exit
  // would delete the same factory a second time.
  if (m_Instance == this)
  {
    m_Instance = nullptr;
  }
}

//----------------------------------------------------------------------------
qTarnelSegmentEditorEffectFactory* qTarnelSegmentEditorEffectFactory::instance()
{
  if (!m_Instance)
  {
    qTarnelSegmentEditorEffectFactoryCleanupGlobal.use();
    // With an application, the prototypes go with it, while the embedded
    // interpreter that scripted effects are bound to still runs; the
    // clean-up at exit deletes a factory made without one.
    m_Instance = new qTarnelSegmentEditorEffectFactory(QCoreApplication::instance());
  }
  return m_Instance;
}

void qTarnelSegmentEditorEffectFactory::cleanup()
{
  delete m_Instance;
  m_Instance = nullptr;
}

//----------------------------------------------------------------------------
bool qTarnelSegmentEditorEffectFactory::registerEffect(qTarnelSegmentEditorAbstractEffect* effect)
{
  if (!effect)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid effect to register!";
    return false;
  }
  const QString name = effect->name();
  if (name.isEmpty())
  {
    qCritical() << Q_FUNC_INFO << ": Segment editor effect cannot be registered with empty name!";
    return false;
  }
  for (qTarnelSegmentEditorAbstractEffect* registered : this->m_RegisteredEffects)
  {
    if (registered->name() == name)
    {
      return false;
    }
  }
  // The prototype is stored before the signal goes out, so a connected slot that calls
  // copyEffects() already gets a clone of it.
  this->m_RegisteredEffects.append(effect);
  emit this->effectRegistered(name);
  return true;
}

//----------------------------------------------------------------------------
QList<qTarnelSegmentEditorAbstractEffect*> qTarnelSegmentEditorEffectFactory::copyEffects(
  QList<qTarnelSegmentEditorAbstractEffect*>& effects)
{
  QList<qTarnelSegmentEditorAbstractEffect*> copied;
  // With Paint and Erase registered and an editor that holds Paint, only Erase is cloned. Calling
  // again with the same list adds nothing, because names are compared and null entries are
  // skipped.
  for (qTarnelSegmentEditorAbstractEffect* prototype : this->m_RegisteredEffects)
  {
    const QString name = prototype->name();
    bool held = false;
    for (qTarnelSegmentEditorAbstractEffect* effect : effects)
    {
      if (effect && effect->name() == name)
      {
        held = true;
        break;
      }
    }
    if (held)
    {
      continue;
    }
    qTarnelSegmentEditorAbstractEffect* clone = prototype->clone();
    if (!clone)
    {
      // A failed clone is reported and left out, and the remaining prototypes are still copied.
      qCritical() << Q_FUNC_INFO << "failed to clone effect: " + name;
      continue;
    }
    effects.append(clone);
    copied.append(clone);
  }
  return copied;
}
