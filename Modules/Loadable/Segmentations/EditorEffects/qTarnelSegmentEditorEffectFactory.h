#ifndef qTarnelSegmentEditorEffectFactory_h
#define qTarnelSegmentEditorEffectFactory_h

#include "qTarnelSegmentationsEditorEffectsExport.h"

#include <QList>
#include <QObject>
#include <QString>

class qTarnelSegmentEditorAbstractEffect;

/// \brief The one registry of segment editor effects of the process.
///
/// Each effect is registered once as a prototype (the factory owns it);
/// every segment editor asks for clones of the prototypes it does not hold.
class QTARNELSEGMENTATIONSEDITOREFFECTS_EXPORT qTarnelSegmentEditorEffectFactory : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "instance")
public:
  typedef QObject Superclass;
  ~qTarnelSegmentEditorEffectFactory() override;

  /// The single factory, created on the first call.
  Q_INVOKABLE static qTarnelSegmentEditorEffectFactory* instance();
  /// Deletes the factory with every registered effect.
  static void cleanup();

  /// Takes over \a effect as the prototype of its name; false (and the effect
  /// stays the caller's) when it is null, unnamed or its name is taken.
  Q_INVOKABLE bool registerEffect(qTarnelSegmentEditorAbstractEffect* effect);
  Q_INVOKABLE QList<qTarnelSegmentEditorAbstractEffect*> registeredEffects() { return this->m_RegisteredEffects; }

  /// Clones every prototype whose name is not in \a effects, appends the
  /// clones to it and returns them (the caller owns them).
  Q_INVOKABLE QList<qTarnelSegmentEditorAbstractEffect*> copyEffects(
    QList<qTarnelSegmentEditorAbstractEffect*>& effects);

signals:
  void effectRegistered(QString);

protected:
  qTarnelSegmentEditorEffectFactory(QObject* parent = nullptr);

  QList<qTarnelSegmentEditorAbstractEffect*> m_RegisteredEffects;

  static qTarnelSegmentEditorEffectFactory* m_Instance;
  friend class qTarnelSegmentEditorEffectFactoryCleanup;

private:
  Q_DISABLE_COPY(qTarnelSegmentEditorEffectFactory);
};

/// Deletes the factory at program exit.
class QTARNELSEGMENTATIONSEDITOREFFECTS_EXPORT qTarnelSegmentEditorEffectFactoryCleanup
{
public:
  inline void use() {}
  ~qTarnelSegmentEditorEffectFactoryCleanup();
};

#endif
