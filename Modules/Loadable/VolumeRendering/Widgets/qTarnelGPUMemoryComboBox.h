#ifndef qTarnelGPUMemoryComboBox_h
#define qTarnelGPUMemoryComboBox_h

#include "qTarnelVolumeRenderingModuleWidgetsExport.h"

#include <QComboBox>
#include <QScopedPointer>

class qTarnelGPUMemoryComboBoxPrivate;

/// \brief Editable combo box choosing how much graphics memory volume
/// rendering may use: "0 MB (Default)" (the renderer chooses), fixed sizes,
/// or a typed size in MB, GB or percent of the graphics card's memory.
///
/// An amount is a double: 0 the default, below 1 a fraction of the card's
/// memory (how percentages are held), 1 or more megabytes (1 GB = 1024 MB).
/// currentGPUMemoryInMB resolves percentages against the card's memory;
/// "100 %" (or more) is the whole card.
class QTARNELVOLUMERENDERINGMODULEWIDGETS_EXPORT qTarnelGPUMemoryComboBox : public QComboBox
{
  Q_OBJECT
  Q_PROPERTY(double currentGPUMemory READ currentGPUMemory WRITE setCurrentGPUMemory)
  Q_PROPERTY(
    QString currentGPUMemoryString READ currentGPUMemoryAsString WRITE setCurrentGPUMemoryFromString DESIGNABLE false)

public:
  typedef QComboBox Superclass;
  explicit qTarnelGPUMemoryComboBox(QWidget* parent = nullptr);
  ~qTarnelGPUMemoryComboBox() override;

  /// Dedicated memory of the first graphics card in MB; 0 when no card is
  /// reported. Probed on every call.
  Q_INVOKABLE int totalGPUMemoryInMB() const;
  /// The current text as an amount.
  Q_INVOKABLE double currentGPUMemory() const;
  /// The current selection in MB (percentages of the detected memory).
  Q_INVOKABLE int currentGPUMemoryInMB() const;
  /// The current text as shown.
  Q_INVOKABLE QString currentGPUMemoryAsString() const;

  /// Replaces the probe of the graphics card's memory (MB); null restores
  /// the probe of the rendering library. For machines whose driver reports
  /// no card, and for tests.
  typedef int (*GPUMemoryProbe)();
  static void setGPUMemoryProbe(GPUMemoryProbe probe);

public Q_SLOTS:
  /// Selects the item showing \a memory (item 0 shows it when none does).
  void setCurrentGPUMemory(double memory);
  /// Selects the item showing \a memoryString (item 0 shows it when none does).
  void setCurrentGPUMemoryFromString(const QString& memoryString);

protected:
  QScopedPointer<qTarnelGPUMemoryComboBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelGPUMemoryComboBox);
  Q_DISABLE_COPY(qTarnelGPUMemoryComboBox);
};

#endif
