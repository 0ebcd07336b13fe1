#include "engine/audio/recipe_render.h"

#include <future>
#include <memory>

#include "platform/statics.h"

namespace kl::engine {
namespace {

// One clip's samples, rendered when first asked for, or ahead on a worker once started.
class RenderJob {
 public:
  explicit RenderJob(synth::Recipe recipe) : recipe_(std::move(recipe)) {}
  RenderJob(const RenderJob&) = delete;
  RenderJob& operator=(const RenderJob&) = delete;

  void StartAhead() {
    if (!ahead_.valid()) ahead_ = std::async(std::launch::async, synth::Render, recipe_);
  }
  std::vector<float> Take() { return ahead_.valid() ? ahead_.get() : synth::Render(recipe_); }

 private:
  synth::Recipe recipe_;
  // The worker's result. Its destructor waits for the worker, so a job dropped early does not
  // leave it running.
  std::future<std::vector<float>> ahead_;
};

Static<bool> renderingAhead(false);
Static<std::vector<std::weak_ptr<RenderJob>>> jobs;

}  // namespace

std::function<std::vector<float>()> RecipeRenderer(synth::Recipe recipe) {
  auto job = std::make_shared<RenderJob>(std::move(recipe));
  if (*renderingAhead) {
    job->StartAhead();
  } else {
    std::erase_if(*jobs, [](const std::weak_ptr<RenderJob>& j) { return j.expired(); });
    jobs->push_back(job);
  }
  return [job] { return job->Take(); };
}

void RenderRecipesAhead() {
  *renderingAhead = true;
  for (const std::weak_ptr<RenderJob>& j : *jobs)
    if (auto job = j.lock()) job->StartAhead();
  jobs->clear();
}

}  // namespace kl::engine
