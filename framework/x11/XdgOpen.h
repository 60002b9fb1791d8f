#pragma once

#include <string>
#include <vector>

// The Linux opener behind OpenUrlWithSystem: the desktop's xdg-open. Only
// http, https and file addresses are handed over; web addresses only while
// the machine has a network route (a local folder needs none).

// True for "http://..." and "https://..." with something after the scheme,
// and for "file://" followed by an absolute path; never with control characters.
bool IsOpenableUrl(const std::string& url);
bool IsWebUrl(const std::string& url);

// Whether a default route exists (IPv4 or IPv6) in the kernel's route tables,
// read from the given files (/proc/net/route and /proc/net/ipv6_route).
bool HasDefaultRoute(const std::string& ipv4Routes = "/proc/net/route",
                     const std::string& ipv6Routes = "/proc/net/ipv6_route");

// Starts a program from PATH with these arguments (argv[0] first) without a
// shell, in a session of its own so that it outlives the host; the short-lived
// starter process is reaped later (ReapLaunchedProcesses), never waited for.
// False when nothing could be started.
bool LaunchDetached(const std::vector<std::string>& argv);
