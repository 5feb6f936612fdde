-- The directory list on a folder tree: chain and subdirectory lines for a deep path, for C:\ and for
-- a share path; Path cleaning and its errors; double-clicking an ancestor, a subdirectory and one
-- that vanished; Case in place and on AddItem; FindString and FindInstr wrapping once; the list
-- methods and their errors; TopIndexChange; MultiSelect; ReSize only once its posted message arrives.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
local fixture = dofile(here .. "support/dirlist_fixture.lua")
local root = fixture.make(check.scratch("dirs"))
local alpha = root .. "/tree/alpha"
local beta = alpha .. "/beta"

local f = app.form{name = "Dirs", width = 6000, height = 9000}
local d = f:add("KVGDIR.Kv3dDirCtrl.1", "Dir1", {left = 0, top = 0, width = 5000, height = 8500})
f:show()
local log = {}
for _, e in ipairs{"Change", "Click", "DblClick", "ReSize"} do
  _G["Dir1_" .. e] = function() log[#log + 1] = e end
end
local function taken()
  local s = table.concat(log, " ")
  log = {}
  return s
end
-- Lines taller than any text, so a line's place is known: line i spans i * H .. (i + 1) * H - 1.
local H = 24
d.PictureHeight = H
app.pump()
taken()

local function chainOf(native)
  local t = {"C:\\"}
  for part in native:gmatch("[^/]+") do t[#t + 1] = part end
  return t
end
local function joined(t, extra)
  local all = {table.unpack(t)}
  for _, v in ipairs(extra or {}) do all[#all + 1] = v end
  return table.concat(all, "|")
end

-- A deep path: the chain, then the subdirectories in case-blind order; files and hidden folders
-- never become lines.
d.Path = beta
check.eq(d.Path, fixture.dos(beta), "a native path is kept in its DOS form")
check.eq(taken(), "Change", "Change after the list was built")
local chain = chainOf(beta)
check.eq(joined(fixture.lines(d)), joined(chain, {"Delta", "gamma", "system32"}), "chain and subdirectories")
check.eq(d.ListIndex, #chain - 1, "the current directory is the current line")
app.pump()
check.eq(d.Text, "beta", "Text: the line drawn selected")
d.Path = fixture.dos(beta):upper()
check.eq(taken(), "", "the same path in other case changes nothing")
check.eq(d.Path, fixture.dos(beta), "and keeps the folders' own case")

-- The drive's root: one chain line, the current one, then the root's folders.
d.Path = "C:\\"
check.eq(d:get("List", 0), "C:\\", "the root line")
check.eq(d.ListIndex, 0, "the root is the current directory")
local names = fixture.lines(d)
check.eq(#names > 2, true, "the root's folders are listed")
for i = 3, #names do
  -- The list box sorts the listed "[name]" items, brackets included.
  local a, b = ("[" .. names[i - 1] .. "]"):lower(), ("[" .. names[i] .. "]"):lower()
  check.eq(a <= b, true, "sorted: " .. names[i - 1] .. " before " .. names[i])
  check.eq(names[i]:find("[%[%]\\]") == nil, true, "no brackets or backslashes in " .. names[i])
end
check.contains("|" .. table.concat(names, "|") .. "|", "|tmp|", "the root's folders")

-- A share: the chain starts at the share.
d.Path = "\\\\srv\\pub\\docs"
check.eq(joined(fixture.lines(d)), "\\\\srv\\pub\\|docs|letters", "share path lines")
check.eq(d.ListIndex, 1, "the share folder is current")
d.Path = "\\\\srv\\pub"
check.eq(joined(fixture.lines(d)), "\\\\srv\\pub\\|docs|music", "the share's root")
check.eq(d.Path, "\\\\srv\\pub\\", "a share root keeps its backslash")
taken()

-- Cleaning: a drive list's texts, a bare drive, "." and ".." in the text.
local cleaning = {
  {"c: [label]", "C:\\"}, {"c:[label]", "C:\\"}, {"c:", "C:\\"},
  {beta .. "/../beta/./gamma", fixture.dos(beta) .. "\\gamma"},
  {fixture.dos(alpha) .. "\\BETA\\", fixture.dos(beta)},
}
for _, c in ipairs(cleaning) do
  d.Path = c[1]
  check.eq(d.Path, c[2], "Path " .. c[1])
end
-- Refused paths keep the old Path and list and fire nothing.
d.Path = beta
taken()
local before = joined(fixture.lines(d))
local refused = {
  {beta .. "/nope", 76}, {beta .. "/file.txt", 76}, {"\\\\nosuch\\share", 76},
  {"C:\\" .. string.rep("x", 300), 380},
}
for _, c in ipairs(refused) do
  check.errorNumber(function() d.Path = c[1] end, c[2], "Path " .. c[1])
  check.eq(d.Path, fixture.dos(beta), "Path kept after " .. c[2])
end
check.eq(joined(fixture.lines(d)), before, "list kept")
check.eq(taken(), "", "no Change for a refused path")
-- A long Linux folder is no DOS relic: past 67 characters is fine.
local long = beta .. "/" .. string.rep("n", 70)
os.execute("mkdir -p '" .. long .. "'")
d.Path = long
check.eq(#d.Path > 67, true, "a path past 67 characters")
os.execute("rmdir '" .. long .. "'")

-- Double-clicking an ancestor moves up to it, a subdirectory down into it.
local function lineY(i) return (i - d.TopIndex) * H + H // 2 end
d.Path = beta
taken()
local alphaLine = #chain - 2
app.mouse(d, "dblclick", 40, lineY(alphaLine))
check.eq(d.Path, fixture.dos(alpha), "double-click on an ancestor")
check.eq(taken(), "Click Change DblClick", "events of a double-click")
check.eq(joined(fixture.lines(d)), joined(chainOf(alpha), {"beta", "other"}), "lines after moving up")
check.eq(d.ListIndex, alphaLine, "the new current directory is selected")
app.mouse(d, "dblclick", 40, lineY(alphaLine + 1))
check.eq(d.Path, fixture.dos(beta), "double-click on a subdirectory")
app.mouse(d, "dblclick", 40, lineY(#chain - 1))
check.eq(d.Path, fixture.dos(beta), "double-click on the current directory changes nothing")
taken()

-- A subdirectory gone meanwhile: no error, Path and list stay, and redrawing is back on.
os.execute("rmdir '" .. beta .. "/gamma'")
local gammaLine = #chain + 1
check.eq(d:get("List", gammaLine), "gamma", "the stale line")
app.mouse(d, "dblclick", 40, lineY(gammaLine))
check.eq(d.Path, fixture.dos(beta), "Path kept")
check.eq(d:get("List", gammaLine), "gamma", "list kept")
check.eq(taken(), "Click DblClick", "no Change")
d.FillColor = 0x00123456
app.pump()
check.eq(f:pixel(4000 // 15, lineY(0)), 0x00123456, "the list repaints after the failed double-click")
os.execute("mkdir '" .. beta .. "/gamma'")
d:Refresh()
check.eq(d.ListCount, #chain + 3, "Refresh builds the list again")

-- Case: existing lines rewritten in place (records kept), added lines too.
d.Path = beta
d:set("ListData", 1, 42)
d.Case = 2
check.eq(joined(fixture.lines(d)), joined(chainOf(beta:upper()), {"DELTA", "GAMMA", "SYSTEM32"}):gsub("^C:\\", "C:\\"), "Case 2")
check.eq(d:get("ListData", 1), 42, "records stay with their lines")
check.eq(d:AddItem("mixed Name"), d.ListCount - 1, "AddItem returns the new index")
check.eq(d:get("List", d.LastAdded), "MIXED NAME", "AddItem applies Case")
d:AddItem("first", 0)
check.eq(d:get("List", 0), "FIRST", "AddItem at an index")
check.eq(d.LastAdded, 0, "LastAdded")
d.Case = 1
check.eq(d:get("List", 0), "first", "Case 1 in place")
check.eq(d:get("ListData", 2), 42, "records kept by Case 1")
d.Case = 0
check.eq(d:get("List", d.ListCount - 1), "mixed name", "Case 0 leaves lines as they are")
check.errorNumber(function() d.Case = 3 end, 380, "Case 3")

-- FindString (prefix, ends on its start line) and FindInstr (anywhere, skips its start line).
d.Path = alpha
d.Path = beta
taken()
local sys = #chain + 2
check.eq(d:get("List", sys), "system32", "fixture line")
d.FoundIndex = -1
d.FindInstr = "SYS"
check.eq(d.FoundIndex, sys, "FindInstr finds a line containing the text")
check.eq(d.ListIndex, sys, "the found line is selected")
check.eq(taken(), "", "without Click")
d.FindInstr = "sys"
check.eq(d.FoundIndex, -1, "FindInstr skips its start line")
d.FindInstr = "LPH"
check.eq(d.FoundIndex, #chain - 2, "FindInstr wraps once from the last line")
d.FoundIndex = sys
d.FindString = "SYST"
check.eq(d.FoundIndex, sys, "FindString wraps back to its start line")
d.FindString = "dEL"
check.eq(d.FoundIndex, #chain, "FindString is case-blind")
d.FindString = "zzz"
check.eq(d.FoundIndex, -1, "nothing found")
check.eq(d.FindString, "", "FindString reads empty")

-- List, RemoveItem, Tagged and the read-only counters.
local n = d.ListCount
d:set("ListData", n - 1, 7)
d:set("List", n - 1, "renamed")
check.eq(d:get("List", n - 1), "renamed", "List replaces")
check.eq(d:get("ListData", n - 1), 7, "in place, same record")
check.eq(d.LastReplaced, n - 1, "LastReplaced")
d:set("List", n, "appended")
check.eq(d.ListCount, n + 1, "List at ListCount adds a line")
check.errorNumber(function() d:set("List", n + 2, "x") end, 381, "List beyond ListCount")
check.errorNumber(function() d:set("List", 0, string.rep("x", 32767)) end, 380, "List too long")
check.errorNumber(function() d:RemoveItem() end, 380, "RemoveItem without an index")
check.errorNumber(function() d:RemoveItem(d.ListCount + 1) end, 380, "RemoveItem above ListCount")
check.errorNumber(function() d:RemoveItem(d.ListCount) end, 381, "RemoveItem at ListCount")
check.errorNumber(function() d:RemoveItem(-1) end, 381, "RemoveItem -1")
d:RemoveItem(n)
check.eq(d.ListCount, n, "RemoveItem")
check.errorNumber(function() d:AddItem("x", d.ListCount + 1) end, 7, "AddItem beyond the end")
check.errorNumber(function() d:get("Tagged", -1) end, 381, "Tagged -1")
check.errorNumber(function() d:set("Tagged", n, true) end, 381, "Tagged beyond the last line")
check.errorNumber(function() d:get("ListData", n) end, 381, "ListData beyond the last line")
taken()
d:set("Tagged", 1, true)
check.eq(d.ListIndex, 1, "Tagged selects")
check.eq(taken(), "Click", "Tagged fires Click once")
d.ListIndex = 2
check.eq(taken(), "Click", "ListIndex fires Click once")
check.eq(d.SelectedCount, 1, "SelectedCount")
for _, name in ipairs{"ListCount", "SelectedCount", "LastAdded", "LastReplaced"} do
  check.errorNumber(function() d[name] = 1 end, 383, name .. " is read-only")
end
check.eq(d.ClearBox, 0, "ClearBox reads 0")
d.ClearBox = 1
check.eq(d.ListCount, 0, "ClearBox empties the list")
check.eq(d.Path, "", "and Path")
d.Path = beta
check.eq(d.ListCount, #chain + 3, "a Path after ClearBox builds again")

-- TopIndexChange comes with the drawing that shows another first line, once.
app.pump()
_G.Dir1_TopIndexChange = function() log[#log + 1] = "TopIndexChange" end
taken()
d:Refresh()
app.pump()
check.eq(taken():find("TopIndexChange") == nil, true, "a rebuilt list shows its first line: no TopIndexChange")
d.PictureHeight = 80 -- taller than the window holds
app.pump()
taken()
d.TopIndex = 3
check.eq(taken(), "", "not before the lines are drawn")
app.pump()
check.eq(taken(), "TopIndexChange", "after drawing")
check.eq(d.TopIndex, 3, "TopIndex")
d.TopIndex = 0
d.PictureHeight = H
app.pump()
taken()
_G.Dir1_TopIndexChange = nil

-- MultiSelect restyles the list and builds it again; Tagged then adds to the selection.
d.MultiSelect = 1
check.eq(d.SelectedCount, 1, "the current directory selected after the rebuild")
d:set("Tagged", #chain, true)
d:set("Tagged", #chain + 1, true)
check.eq(d.SelectedCount, 3, "several lines selected")
d.MultiSelect = 0
check.eq(d.SelectedCount, 1, "single selection again")
check.eq(d.ListIndex, #chain - 1, "on the current directory")
check.errorNumber(function() d.MultiSelect = 3 end, 380, "MultiSelect 3")
check.errorNumber(function() d.ScrollBars = 4 end, 380, "ScrollBars 4")

-- ReSize fires when the posted message arrives, not during the size change.
taken()
d.Width = 4500
check.eq(taken(), "", "no ReSize while the size changes")
app.pump()
check.eq(taken(), "ReSize", "ReSize once the message is delivered")
f:close()
