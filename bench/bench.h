// The benchmark families, each registered by its own file.
#pragma once

namespace tb::bench {

void register_frame_benchmarks();
void register_room_change_benchmarks();
void register_content_benchmarks();
void register_autoplay_benchmarks();
void register_svg_benchmarks();

}  // namespace tb::bench
