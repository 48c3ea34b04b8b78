// The provider component "Materials.BOSimpleProvider" over a catalogue file: the selection dialog, the
// split of a selection, the description request and the object read of the provider interface.
#pragma once

#include "catalogue.h"
#include "provider.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace materials {

// A selection as SelectDialog returns it: class identifier, '|', object identifier.
std::string JoinSelection(const std::string& classId, const std::string& objectId);

class CatalogueProvider final : public IBOSimpleProvider {
 public:
  // How the selection dialog runs: true with the chosen class and object, false when the user cancels.
  // The default shows MaterialSelectionDialog modally; tests script the choice instead.
  using DialogRunner = std::function<bool(const Catalogue& catalogue, int kind, QWidget* owner,
                                          std::string& classId, std::string& objectId)>;

  explicit CatalogueProvider(std::shared_ptr<const Catalogue> catalogue);
  void SetDialogRunner(DialogRunner runner) { dialogRunner_ = std::move(runner); }

  std::int32_t SelectDialog(std::int32_t kind, void* ownerWindow, std::string& selection,
                            std::int16_t& accepted) noexcept override;
  std::int32_t SplitSelection(const std::string& selection, std::string& classId,
                              std::string& objectId) noexcept override;
  std::int32_t ExecuteRequest(const Request& request, std::vector<CatalogueObject>& answer) noexcept override;
  std::int32_t GetObject(const std::string& classId, const std::string& objectId, std::int32_t options,
                         std::vector<CatalogueObject>& answer) noexcept override;
  std::string ErrorText() const override { return error_; }
  void Release() noexcept override { delete this; }

  const Catalogue& catalogue() const { return *catalogue_; }

 private:
  ~CatalogueProvider() override = default;
  std::int32_t Fail(std::int32_t status, std::string text);
  // The material with its class chain checked; nullptr (and the status set) when it is not there.
  std::optional<MaterialRow> FindMaterial(const std::string& classId, const std::string& objectId,
                                          std::int32_t& status);

  std::shared_ptr<const Catalogue> catalogue_;
  DialogRunner dialogRunner_;
  std::string error_;
};

// The standard dialog runner: MaterialSelectionDialog shown modally.
bool RunSelectionDialog(const Catalogue& catalogue, int kind, QWidget* owner, std::string& classId,
                        std::string& objectId);

}  // namespace materials
