// The user's settings: application "Tavrin Writer v4", section "Settings6", every value text.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>

namespace tavrin {

inline constexpr const char* kSettingsApplication = "Tavrin Writer v4";
inline constexpr const char* kSettingsSection = "Settings6";

// A stored flag as the settings have always held them: "True", "-1" or "1" (any case); anything
// else, an empty text included, is false.
bool settingIsTrue(const QString& value);

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual QString value(const QString& key, const QString& defaultValue = QString()) const = 0;
    virtual void setValue(const QString& key, const QString& value) = 0;
    virtual bool contains(const QString& key) const = 0;
    // Puts the values on disk; false when they could not be (the old file is then kept).
    virtual bool sync() { return true; }
    // The file the values are kept in, as the person would look for it; empty when there is none.
    virtual QString fileName() const { return {}; }
    // Where a settings file that could not be read whole was kept, once a fresh file made from
    // what could be read has taken its place; empty otherwise.
    virtual QString damagedFileCopy() const { return {}; }

    // Called when a change could not be put on disk as it was made, so that the person hears of
    // it then; an explicit sync() answers for itself.
    void setSaveFailedHandler(std::function<void()> handler) { saveFailed_ = std::move(handler); }

  protected:
    void saveFailed() const {
        if (saveFailed_) saveFailed_();
    }

  private:
    std::function<void()> saveFailed_;
};

// An INI file read and written through QSettings (per-user, organisation and application as
// named above). QSettings itself never writes the file: on a full disk it replaces it with an
// empty one and reports success. The values are written beside it, read back, and only a
// complete copy replaces the old file.
//
// A file that cannot be read whole (stray bytes, a group left open, a line no write could give
// back, a value of this program's section made of unreadable characters) would never pass that
// check again. It is copied aside under a name that says so, and a
// fresh file made from what could be read takes its place at once, so this run's changes are
// kept as well. A value that could not be read is not in it: it starts from its default.
class QtSettingsStore final : public SettingsStore {
  public:
    QtSettingsStore();
    // For tests and portable installs: an INI file at the given path.
    explicit QtSettingsStore(const QString& iniPath);
    ~QtSettingsStore() override;
    QString value(const QString& key, const QString& defaultValue) const override;
    void setValue(const QString& key, const QString& value) override;
    bool contains(const QString& key) const override;
    bool sync() override;
    QString fileName() const override { return path_; }
    QString damagedFileCopy() const override { return replacedDamaged_ ? damagedCopy_ : QString(); }

  private:
    bool keepDamagedFileAside();
    bool keepOnlyWhatAWriteGivesBack(const QString& staging);

    QString path_;
    std::map<QString, QVariant> values_; // every key of the file, other sections included
    bool dirty_ = false;
    bool damaged_ = false;
    QString damagedCopy_;
    bool replacedDamaged_ = false;
};

class MemorySettingsStore final : public SettingsStore {
  public:
    QString value(const QString& key, const QString& defaultValue) const override {
        auto it = values_.find(key);
        return it == values_.end() ? defaultValue : it->second;
    }
    void setValue(const QString& key, const QString& value) override { values_[key] = value; }
    bool contains(const QString& key) const override { return values_.count(key) != 0; }
    const std::map<QString, QString>& all() const { return values_; }

  private:
    std::map<QString, QString> values_;
};

} // namespace tavrin
