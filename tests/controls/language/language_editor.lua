-- The language file control with a running editor: RC puts (Add, Update, Delete) and LastAdded, reads
-- that see the change after SaveRC and a reset, and a put refused while another file has unsaved edits.
-- arg[1] is a scratch folder.
local check = dofile(arg[0]:match("^(.*/)") .. "../../scripts/support/check.lua")
local dir = assert(arg[1], "a scratch folder")
local path = dir .. "/app.rc"
local other = dir .. "/other.rc"

local f = app.form{name = "Ed"}
local L = f:add("ZBLANG.ZbLang1Ctrl.1", "L")
L.LanguageFile = path
L.LanguageID = "Default"
local editor = app.createObject("Tramlex.RCInterface")

local function save()
  editor:SaveRC(path)
  L:Refresh()
end

L:set("RC", 0, "Hello")
check.eq(L.LastAdded, 1, "Add gives the new number")
check.errorNumber(function() return L:get("RC", 1) end, 52, "the file does not exist before the editor saves")
save()
check.eq(L:get("RC", 1), "Hello", "read after SaveRC and Refresh")

L:set("RC", 0, "World")
check.eq(L.LastAdded, 2, "second Add")
L:set("RC", 1, "Hi")
check.eq(L.LastAdded, 1, "Update gives its number")
check.eq(L:get("RC", 1), "Hello", "unsaved edits are not seen")
save()
check.eq(L:get("RC", 1), "Hi", "updated")
check.eq(L:get("RC", 2), "World", "added")

L:set("RC", 2, "")
check.eq(L.LastAdded, 0, "Delete gives 0")
save()
check.errorNumber(function() return L:get("RC", 2) end, 380, "deleted")

-- Another file while the editor holds unsaved edits: the editor refuses, the put raises its error and
-- the control keeps what it had.
L:set("RC", 0, "pending")
local M = f:add("ZBLANG.ZbLang1Ctrl.1", "M")
M.LanguageFile = other
M.LanguageID = "Default"
check.errorNumber(function() M:set("RC", 0, "lost?") end, 380, "OpenRC refused while dirty")
check.eq(M.LastAdded, 0, "nothing recorded")
editor:SaveRC(path)
M:set("RC", 0, "fresh")
check.eq(M.LastAdded, 1, "after saving, the other file opens")
editor:Terminate()
f:close()
